# shellcheck shell=bash
# A fresh wine prefix for one run, and wine started in it.

# Makes the prefix in a temporary folder, with wine's server folder (it follows TMPDIR)
# beside it, and removes both when the script exits.
wine_fresh_prefix() {
  wine_scratch="$(mktemp -d)"
  export WINEPREFIX="$wine_scratch/prefix" TMPDIR="$wine_scratch" WINEDEBUG=-all
  trap 'wineserver -k 2>/dev/null || true; rm -rf "$wine_scratch"' EXIT
  mkdir "$WINEPREFIX"
}

# One server for every wine process that follows, and the prefix set up before them, so
# that programs started side by side do not race to create it.
wine_boot() {
  wineserver -p
  wine wineboot --init 2>/dev/null
}

# Runs the command given on a virtual display of its own, after wine_boot there: wine's
# desktop process starts with the prefix and must know the display, or later windows cannot
# be created.
wine_on_display() {
  # shellcheck disable=SC2016 # expanded by the inner shell
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -euo pipefail
    source "$1"
    shift
    wine_boot
    exec "$@"' wine_on_display "${BASH_SOURCE[0]}" "$@"
}
