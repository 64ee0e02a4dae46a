# shellcheck shell=bash
# What tools/build-qt-windows.sh and tools/build-qt-wasm.sh share: the folder a Qt installs
# into, keyed by what it is built from; Debian's qt6-base sources with the platform's patches
# of tools/qt-patches/; the configure line of tools/qt-options/; the build, which goes on
# where an interrupted one stopped; and the finished folder printed on descriptor 3, the
# scripts' standard output.
qt_lib="$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=tools/lib/cache.sh
source "$qt_lib/cache.sh"
# shellcheck source=tools/lib/jobs.sh
source "$qt_lib/jobs.sh"
# shellcheck source=tools/lib/qt-host.sh
source "$qt_lib/qt-host.sh"
qt_tools="$(cd "$qt_lib/.." && pwd)"

# The version of Debian's qt6-base: the Qt built must be the very version of the host tools
# it is built with.
qt_debian_version() {
  dpkg-query -W -f='${Version}' qt6-base-dev
}

# qt_build_start <mode> <platform> <kind> [key line...]
# Sets qt_configure_options (tools/qt-options.sh <platform>), qt_patches (the files of
# tools/qt-patches/<platform>/, in the order of their names) and the folders qt_prefix,
# cache/qt-<version>-<kind>-<key>, and qt_work beside it; the key is a hash of the key lines,
# the configure line and the patches. In mode build, a finished Qt there is printed and the
# script ends.
qt_build_start() {
  local mode="$1" platform="$2" kind="$3" options options_id
  shift 3
  qt_mode="$mode"
  qt_debian="$(qt_debian_version)"
  qt_version="${qt_debian%%+*}"
  options="$("$qt_tools/qt-options.sh" "$platform")"
  mapfile -t qt_configure_options <<<"$options"
  qt_patches=()
  if [ -d "$qt_tools/qt-patches/$platform" ]; then
    mapfile -t qt_patches < <(find "$qt_tools/qt-patches/$platform" -name '*.patch' | LC_ALL=C sort)
  fi
  options_id="$({
    printf '%s\n' "$@" "${qt_configure_options[@]}"
    cat "${qt_patches[@]}" /dev/null
  } | sha256sum | cut -c1-12)"
  qt_prefix="$pocken_cache/qt-$qt_version-$kind-$options_id"
  qt_work="$qt_prefix-work"
  if [ "$mode" = build ] && [ -f "$qt_prefix/.complete" ]; then
    echo "$qt_prefix" >&3
    exit 0
  fi
}

# Fetches Debian's qt6-base sources into qt_work once, with the patches applied, and sets
# qt_source_dir.
qt_fetch_sources() {
  qt_source_dir="$("$qt_tools/fetch-qt-sources.sh" "$qt_work" "$qt_debian" "${qt_patches[@]}")"
}

# Configures the build in qt_work/build with the CMake arguments given; configuring again is
# cheap and leaves what is built. In mode --dry-run, prints what ninja would build and ends.
qt_configure() {
  local host_cmake_dir
  host_cmake_dir="$(qt_host_cmake_dir)"
  mkdir -p "$qt_work/build"
  cd "$qt_work/build" || exit
  "$qt_source_dir/configure" -prefix "$qt_prefix" "${qt_configure_options[@]}" -- "$@" \
    -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" -G Ninja
  if [ "$qt_mode" = --dry-run ]; then
    ninja -n | tail -1 >&3
    exit 0
  fi
}

# Builds and installs Qt with the licence texts of Qt and of the third-party code in its
# sources, and the patches it was built with, for the packages that ship it; removes the
# work folder, marks the Qt finished and prints its folder.
qt_build_finish() {
  cmake --build . --parallel "$pocken_jobs"
  cmake --install .
  "$qt_tools/copy-qt-licenses.sh" "$qt_source_dir" "$qt_prefix"
  if [ "${#qt_patches[@]}" -gt 0 ]; then
    mkdir -p "$qt_prefix/licenses/patches"
    cp "${qt_patches[@]}" "$qt_prefix/licenses/patches/"
  fi
  cd /
  rm -rf "$qt_work"
  touch "$qt_prefix/.complete"
  echo "$qt_prefix" >&3
}
