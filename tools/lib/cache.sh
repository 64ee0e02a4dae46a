# shellcheck shell=bash
# The folder outside the checkout where the Qt builds, the Debian 13 root and emscripten's
# libraries are kept between runs; its subfolders' names are the keys that CI finds them by.
# shellcheck disable=SC2034 # read by the scripts that source this
pocken_cache="${XDG_CACHE_HOME:-$HOME/.cache}/tharnel-pocken-simulator"
