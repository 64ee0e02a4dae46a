#!/usr/bin/env bash
# Installs the Debian packages that the given build configurations need (the presets of
# CMakePresets.json, and qt-windows for the Qt that the windows preset builds against);
# does nothing when all are installed. This table is the one place that lists them.
set -euo pipefail

declare -A needs
# fonts-paratype: PT Sans Narrow, the form's font where the system lacks the window's design
# font, narrow enough that every fixed text fits its control.
needs[program]="cmake g++ make qt6-base-dev qt6-qpa-plugins fonts-dejavu-core fonts-paratype"
# dpkg-dev and file: dpkg-shlibdeps, which finds the Debian package's dependencies.
needs[deb]="${needs[program]} dpkg-dev file"
# locales: the C library's locale sources, from which a test builds the German locale it
# runs under, and (through libc-l10n) the C library's German messages.
# bindfs, acl, attr: the save tests' file system that refuses modes and attributes, and
# setfacl and setfattr for their access lists and attributes; btrfs-progs, xfsprogs: the
# file systems whose own flags and project ids the save tests keep.
# lintian: Debian's checker of the package, which the tests build.
# xvfb, xauth, xdotool, openbox, x11-utils: a window test on a virtual X display of its own,
# clicked and typed at through the X server, with and without a window manager.
needs[default]="${needs[deb]} libgtest-dev desktop-file-utils appstream locales bindfs acl attr
  btrfs-progs xfsprogs lintian xvfb xauth xdotool openbox x11-utils"
needs[sanitize]="${needs[default]}"
needs[format]="clang-format git"
# diffoscope: compares two builds of one commit (tools/check-reproducible.sh).
needs[reproducible]="git diffoscope-minimal unzip"
# llvm-14: llvm-symbolizer, which names the functions and lines of a sanitizer's report.
needs[fuzz]="cmake make clang libclang-rt-14-dev llvm-14"
needs[bench]="${needs[program]} libbenchmark-dev"
needs[windows-core]="cmake make g++-mingw-w64-x86-64-posix googletest wine wine64"
needs[qt-windows]="cmake ninja-build perl dpkg-dev qt6-base-dev qt6-base-dev-tools
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix"
# emscripten's JavaScript tools need node-acorn, which Debian's package only recommends.
needs[wasm-core]="cmake make emscripten node-acorn nodejs googletest"
# The browser's Qt and the program for it build inside a Debian 13 root (tools/debian-root.sh,
# whose own list names what goes into that root); this machine needs only what makes it.
needs[qt-wasm]="mmdebstrap debian-archive-keyring"
# The browser tests also need npm, which comes with nodejs (NodeSource's) or as Debian's npm.
# librsvg2-bin: rsvg-convert renders the page's icons. cmake: the tests write a second
# version of the page's service worker.
needs[wasm]="${needs[qt-wasm]} nodejs chromium python3 librsvg2-bin cmake"
needs[windows]="${needs[windows-core]} ${needs[qt-windows]} xvfb xauth nsis librsvg2-bin
  imagemagick x11-utils unzip fonts-dejavu-core fonts-paratype"

packages=()
for preset in "$@"; do
  [ -n "${needs[$preset]+set}" ] || { echo "install-packages.sh: no preset $preset" >&2; exit 2; }
  read -r -a listed <<<"$(echo ${needs[$preset]})"
  packages+=("${listed[@]}")
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
  $(printf '%s\n' "${missing[@]}" | sort -u)
