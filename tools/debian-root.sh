#!/usr/bin/env bash
# Makes a Debian 13 (trixie) root with what the browser build needs (Qt 6.8 as the host Qt,
# emscripten 3.1.69 and their tools) with Debian's mmdebstrap from Debian's archive, once,
# in the cache folder outside the checkout, so that this machine's own packages stay as they
# are. Prints the root's folder, and only that, on its standard output. The folder is keyed
# by what goes into it (suite, archive, packages); a finished root is reused as it is, one
# cut short is made again. tools/in-debian-root.sh runs commands inside it.
set -euo pipefail
exec 3>&1 1>&2
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=tools/lib/cache.sh
source "$root/tools/lib/cache.sh"

suite=trixie
archive=http://deb.debian.org/debian
# qt6-base-dev-tools: moc, rcc and uic of the very version whose sources the browser's Qt is
# built from. emscripten's JavaScript tools need node-acorn, which it only recommends.
# dpkg-dev: apt-get source unpacks the Qt sources with it. make: the wasm preset's generator.
packages=(
  qt6-base-dev qt6-base-dev-tools emscripten node-acorn nodejs
  cmake ninja-build make perl python3 dpkg-dev fonts-paratype
)
mmdebstrap_options=(
  --variant=apt --components=main --include="$(IFS=,; echo "${packages[*]}")"
  --aptopt='APT::Install-Recommends "false"' --dpkgopt=path-exclude=/usr/share/man/*
)
sources=("deb $archive $suite main" "deb-src $archive $suite main")

root_id="$(printf '%s\n' "$suite" "${sources[@]}" "${mmdebstrap_options[@]}" |
  sha256sum | cut -c1-12)"
target="$pocken_cache/debian-$suite-root-$root_id"

if [ -f "$target/.complete" ]; then
  echo "$target" >&3
  exit 0
fi

"$root/tools/install-packages.sh" qt-wasm
# mmdebstrap cannot go on with a root it did not finish: it starts that one afresh.
work="$target-work"
rm -rf "$work"
mkdir -p "$pocken_cache"
mmdebstrap --mode=root --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
  "${mmdebstrap_options[@]}" "$suite" "$work" "${sources[@]}"
# What went in, for the keys of what is built inside.
chroot "$work" dpkg-query -W -f='${Package} ${Version}\n' >"$work/.packages"
rm -rf "$target"
mv "$work" "$target"
touch "$target/.complete"
echo "$target" >&3
