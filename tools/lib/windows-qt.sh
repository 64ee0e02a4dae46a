# shellcheck shell=bash
# The environment of the windows presets: Qt for Windows (built once by
# tools/build-qt-windows.sh, then reused) and the host Qt's tools.
# shellcheck source=tools/lib/qt-host.sh
source "$(dirname "${BASH_SOURCE[0]}")/qt-host.sh"

use_windows_qt() {
  POCKEN_QT_WINDOWS="$("$(dirname "${BASH_SOURCE[0]}")/../build-qt-windows.sh")"
  POCKEN_QT_HOST_CMAKE_DIR="$(qt_host_cmake_dir)"
  export POCKEN_QT_WINDOWS POCKEN_QT_HOST_CMAKE_DIR
}
