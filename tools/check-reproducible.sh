#!/usr/bin/env bash
# Builds the packages of the last commit twice, in two different folders, at two different
# times and in two time zones, and compares what they give with diffoscope:
#
#   tools/check-reproducible.sh           the Debian package
#   tools/check-reproducible.sh windows   the Windows executable, the ZIP and the installer
#   tools/check-reproducible.sh all       both
#
# Both builds take the time of the last commit as SOURCE_DATE_EPOCH, as a packager would.
# Uncommitted changes are not built. diffoscope's report of each artefact that differs is
# kept in build-reproducible/; the status is 1 if any differs.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
# shellcheck source=tools/lib/jobs.sh
source tools/lib/jobs.sh
# shellcheck source=tools/lib/windows-qt.sh
source tools/lib/windows-qt.sh

scope="${1:-deb}"
case "$scope" in
  deb) presets=(program) ;;
  windows) presets=(windows) ;;
  all) presets=(program windows) ;;
  *) echo "usage: tools/check-reproducible.sh [deb|windows|all]" >&2; exit 2 ;;
esac

tools/install-packages.sh deb reproducible
if [[ " ${presets[*]} " == *" windows "* ]]; then
  tools/install-packages.sh windows
  use_windows_qt
fi

# The commit is fixed now: both builds are of it, whatever happens to the checkout meanwhile.
commit="$(git rev-parse HEAD)"
SOURCE_DATE_EPOCH="$(git log -1 --format=%ct "$commit")"
export SOURCE_DATE_EPOCH
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
reports="$root/build-reproducible"
rm -rf "$reports"
mkdir -p "$reports"

# Builds the commit in the folder given; the artefacts go to its out/.
build_in() {
  local dir="$1" preset
  mkdir -p "$dir/out"
  git archive "$commit" | tar -x -C "$dir"
  for preset in "${presets[@]}"; do
    echo "Building $preset in $dir (TZ=$TZ)"
    (
      cd "$dir"
      if [ "$preset" = program ]; then
        cmake --preset program >/dev/null
        cmake --build --preset program --target package >/dev/null
        cp build-program/*.deb out/
      else
        cmake --preset windows -DBUILD_TESTING=OFF >/dev/null
        cmake --build --preset windows >/dev/null
        (cd build-windows && cpack -C Release >/dev/null)
        cp build-windows/tharnel-pocken-simulator.exe build-windows/*-win64.zip \
          build-windows/*-win64.exe out/
      fi
    )
  done
}

TZ=UTC build_in "$scratch/first"
# Another folder, of another depth, in another time zone; and later, as the first took time.
sleep 2
TZ=Pacific/Kiritimati build_in "$scratch/second/build-here"

status=0
for artefact in "$scratch"/first/out/*; do
  name="$(basename "$artefact")"
  if diffoscope --text "$reports/$name.txt" "$artefact" "$scratch/second/build-here/out/$name" \
    >/dev/null; then
    echo "identical: $name"
    rm -f "$reports/$name.txt"
  else
    echo "DIFFERS:   $name (diffoscope's report: build-reproducible/$name.txt)"
    status=1
  fi
done
exit "$status"
