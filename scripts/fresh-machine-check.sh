#!/usr/bin/env bash
# Runs the README's two commands, `bash scripts/run.sh` and `bash scripts/test.sh`, from a fresh
# clone on a bare Debian 12 root, as a new user on a new machine would, then the user guide's
# benchmark that the README shows (`bash bench/guide_bench.sh`), and prints the time of each
# phase.
#
#   sudo bash scripts/fresh-machine-check.sh [--cores N] [--root DIR] [--keep] [COMMIT]
#
# COMMIT (default HEAD) is cloned from this checkout into a root that mmdebstrap makes with
# --variant=minbase (nothing but the essential packages and apt). /proc, /sys, /dev, /dev/pts
# and /dev/shm are mounted into it, and both commands run there as root with no display and a
# bare environment: whatever they need that the root lacks, scripts/install-deps.sh must
# install. The test command runs in a network namespace of its own (loopback only, after the
# run command has installed every package), so that the X servers and D-Bus sessions of the
# tests neither meet nor disturb those of this machine, whose abstract sockets it would
# otherwise share.
#
# --cores N runs both commands on the first N cores (both size their builds and test runs by
# nproc, which follows); the default is every core. --root DIR makes the root there (it must not
# exist yet) instead of under /var/tmp; --keep leaves it, with its builds, for a look afterwards.
# Logs go to DIR.log/ beside the root, and stay. Needs root, mmdebstrap (apt-get install
# mmdebstrap), git, unshare, ip and a network that reaches Debian's mirrors.
set -euo pipefail

cores=
root=
keep=false
commit=HEAD
while [ $# -gt 0 ]; do
  case "$1" in
  --cores)
    cores=${2:?--cores needs a number}
    shift 2
    ;;
  --root)
    root=${2:?--root needs a folder}
    shift 2
    ;;
  --keep)
    keep=true
    shift
    ;;
  -h | --help)
    sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
    exit 0
    ;;
  -*)
    echo "unknown option: $1 (see --help)" >&2
    exit 2
    ;;
  *)
    commit=$1
    shift
    ;;
  esac
done

if [ "$(id -u)" -ne 0 ]; then
  echo "making a root and mounting into it needs root: sudo bash $0 $*" >&2
  exit 1
fi
for tool in mmdebstrap git unshare chroot mount findmnt ip taskset; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "$tool is missing${tool/mmdebstrap/: apt-get install mmdebstrap}" >&2
    exit 1
  }
done
if [ -n "$cores" ] && ! [[ "$cores" =~ ^[1-9][0-9]*$ && "$cores" -le "$(nproc --all)" ]]; then
  echo "--cores wants a number from 1 to $(nproc --all), found '$cores'" >&2
  exit 2
fi

repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
sha=$(git -C "$repo" rev-parse --verify "$commit^{commit}")
if [ -z "$root" ]; then
  root=$(mktemp -d /var/tmp/ombrix-fresh.XXXXXX)
  rmdir "$root"
fi
if [ -e "$root" ]; then
  echo "$root exists already: give a folder that does not" >&2
  exit 2
fi
root=$(readlink -m "$root")
logs=$root.log
mkdir -p "$logs"

started=$EPOCHREALTIME
phases=()
# Notes a phase from its start to now for the table at the end.
record() {
  phases+=("$(awk -v name="$1" -v from="$2" -v to="$EPOCHREALTIME" -v status="$3" 'BEGIN {
    printf "%-36s %8.1f s   %s", name, to - from, status }')")
}
report() {
  echo "=== fresh machine check of $sha${cores:+ on $cores cores}: wall seconds"
  printf '%s\n' "${phases[@]}"
  awk -v from="$started" -v to="$EPOCHREALTIME" 'BEGIN { printf "%-36s %8.1f s\n", "all", to - from }'
  echo "logs: $logs"
}

mounted=()
cleanup() {
  local status=$?
  # The mounts go first, innermost first, so that removing the root never reaches this machine's
  # own /dev or /sys.
  for ((i = ${#mounted[@]} - 1; i >= 0; --i)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null || true
  done
  if [ -d "$root" ] && ! $keep; then
    if findmnt -rn -o TARGET | grep -q "^$root/"; then
      echo "something is still mounted under $root: left in place" >&2
    else
      rm -rf --one-file-system "$root"
    fi
  fi
  [ ${#phases[@]} -eq 0 ] || report
  exit "$status"
}
trap cleanup EXIT

# Runs the phase $1, its output in $logs/$2.log and shown as it comes, then the command; notes
# its time and status, and stops the check when it failed.
phase() {
  local name=$1 log=$logs/$2.log
  shift 2
  echo "=== $name"
  local from=$EPOCHREALTIME status
  set +e
  "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  set -e
  if [ "$status" -eq 0 ]; then
    record "$name" "$from" ok
  else
    record "$name" "$from" "FAILED (exit $status, $log)"
    exit "$status"
  fi
}

make_root() {
  mmdebstrap --variant=minbase bookworm "$root" </dev/null
  # The root's apt and git find their hosts through this machine's resolver.
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
}

clone() {
  git clone --no-local --no-checkout "$repo" "$root/root/ombrix"
  git -C "$root/root/ombrix" checkout --detach "$sha"
  git -C "$root/root/ombrix" log -1 --format='%H %s'
}

mount_into_root() {
  mount -t proc proc "$root/proc" && mounted+=("$root/proc")
  mount --bind /sys "$root/sys" && mounted+=("$root/sys")
  mount --bind /dev "$root/dev" && mounted+=("$root/dev")
  mount --bind /dev/pts "$root/dev/pts" && mounted+=("$root/dev/pts")
  # A /dev/shm of its own, as a new machine has.
  mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm" && mounted+=("$root/dev/shm")
}

# Runs a command line in the root's clone as root, with the environment of a new login and no
# display: no DISPLAY, no WAYLAND_DISPLAY, nothing of this session.
inside() {
  local pin=()
  [ -z "$cores" ] || pin=(taskset -c "0-$((cores - 1))")
  "${pin[@]}" chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash \
    TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c "cd /root/ombrix && $1" </dev/null
}

# The same in a network namespace of its own, with only the loopback up (brought up by this
# machine's ip, which the root need not have).
inside_own_network() {
  local pin=()
  [ -z "$cores" ] || pin=(taskset -c "0-$((cores - 1))")
  "${pin[@]}" unshare --net /bin/bash -c 'ip link set lo up && exec "$@"' own-network \
    chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c "cd /root/ombrix && $1" </dev/null
}

# What the root holds before anything of ours runs: its packages and the cores it is given.
describe_root() {
  inside 'echo "packages: $(dpkg-query -W -f="\${Package}\n" | wc -l)"; echo "cores: $(nproc)"'
}

phase "make a bare bookworm root (minbase)" root make_root
phase "clone $(git -C "$repo" rev-parse --short "$sha")" clone clone
mount_into_root
phase "look at the bare root" describe describe_root
phase "bash scripts/run.sh (no display)" run inside "bash scripts/run.sh"
grep -q '^No display found' "$logs/run.log" || {
  echo "the run command did not say that there is no display" >&2
  exit 1
}
phase "bash scripts/test.sh" test inside_own_network "bash scripts/test.sh"
# The benchmark of the user guide that the README shows, on the dev build the tests made.
phase "bash bench/guide_bench.sh" guide_bench inside_own_network "bash bench/guide_bench.sh"
