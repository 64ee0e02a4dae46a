#!/usr/bin/env bash
# Fetches Debian's qt6-base sources of the given version into a Qt build's work folder, once,
# applies the given patches to them in their order, and prints the source folder:
#   tools/fetch-qt-sources.sh <work folder> <Debian version of qt6-base> [patch...]
# A work folder that already holds them is left as it is, so an interrupted build resumes.
set -euo pipefail
exec 3>&1 1>&2
work="$1"
debian_version="$2"
patches=("${@:3}")

# apt-get source needs a deb-src entry for the Debian archive, and its package lists.
if ! apt-get source --print-uris "qt6-base=$debian_version" >/dev/null 2>&1; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  if grep -rqsE '^deb-src |^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d; then
    :  # there is one, only the package lists are missing
  elif [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${sudo[@]}" tee /etc/apt/sources.list.d/debian-src.list >/dev/null
  fi
  "${sudo[@]}" apt-get update -qq
fi

if [ ! -f "$work/.sources" ]; then
  rm -rf "$work"
  mkdir -p "$work"
  (cd "$work" && apt-get source -qq "qt6-base=$debian_version")
  source_dir="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')"
  for patch in "${patches[@]}"; do
    patch --directory="$source_dir" --strip=1 --forward --quiet <"$patch"
  done
  touch "$work/.sources"
fi
find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' >&3
