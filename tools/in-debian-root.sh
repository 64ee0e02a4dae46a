#!/usr/bin/env bash
# Runs a command inside the Debian 13 root of tools/debian-root.sh, as root:
#   tools/in-debian-root.sh <root folder> <command> [arguments...]
# The checkout and the cache folder appear inside at the paths they have here, so that paths
# mean the same on both sides and what is built lands here; the command starts in the same
# folder. The mounts live in a mount namespace of their own and go with the command, so that
# nothing is left mounted when it ends or is killed.
set -euo pipefail
root_fs="$1"
shift
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=tools/lib/cache.sh
source "$root/tools/lib/cache.sh"
mkdir -p "$pocken_cache"

# A clean environment: the root's own tools first, nothing of this machine's set-up.
environment=(
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8
  XDG_CACHE_HOME="${pocken_cache%/tharnel-pocken-simulator}" TERM="${TERM:-dumb}"
)
# A reproducible build's time stamp goes through; clang refuses an empty one.
[ -n "${SOURCE_DATE_EPOCH:-}" ] && environment+=(SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH")
# So does the number of build jobs, for a machine with more cores than CI's two.
[ -n "${POCKEN_BUILD_JOBS:-}" ] && environment+=(POCKEN_BUILD_JOBS="$POCKEN_BUILD_JOBS")

exec unshare --mount --propagation private -- /bin/bash -euo pipefail -c '
  root_fs="$1" root="$2" cache="$3" cwd="$4"
  shift 4
  mount --rbind /dev "$root_fs/dev"
  mount -t proc proc "$root_fs/proc"
  # apt-get source inside fetches from the archive with this machine'"'"'s resolver.
  touch "$root_fs/etc/resolv.conf"
  mount --bind /etc/resolv.conf "$root_fs/etc/resolv.conf"
  for shared in "$root" "$cache"; do
    mkdir -p "$root_fs$shared"
    mount --bind "$shared" "$root_fs$shared"
  done
  exec chroot "$root_fs" /usr/bin/env -i -C "$cwd" "$@"
' in-debian-root "$root_fs" "$root" "$pocken_cache" "$PWD" "${environment[@]}" "$@"
