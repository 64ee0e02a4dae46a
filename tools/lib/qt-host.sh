# shellcheck shell=bash
# Where the host Qt's CMake files lie: its moc, rcc and uic build the Qt for Windows and the
# browser's, and the programs against either.
qt_host_cmake_dir() {
  echo "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
}
