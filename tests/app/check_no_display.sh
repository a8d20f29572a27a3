#!/usr/bin/env bash
# check_no_display.sh PROGRAM
# The window program with no display it can use: no display set, a display nobody serves, a
# window system that does not exist, and a display that accepts the connection but never
# answers. Each ends with exit status 1 and one line on standard error that says no display could
# be opened and why; none aborts. Then a display that goes away while the window is up: the
# program ends without aborting. Exits 77 (skipped) when python3 or Xvfb are missing.
set -euo pipefail

program=$1
# In a sanitizer build: the X keyboard library's own faults are not ours to report.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}suppressions=$(dirname "$(readlink -f "$0")")/asan-suppressions.txt"
for tool in python3 Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "SKIP: $tool is not installed"
    exit 77
  }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-no-display.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -f "${reserved[@]}"
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A display number that no server uses, reserved with the lock file that X servers (and
# xvfb-run -a, which the other tests use) honour, so no server starts on it while this test runs.
# The numbers lie far above those the other tests take.
reserved=()
reserve_display() {
  local n
  for n in $(seq 700 899); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && (set -o noclobber; echo "$$" >"/tmp/.X$n-lock") 2>/dev/null; then
      reserved+=("/tmp/.X$n-lock")
      echo "$n"
      return
    fi
  done
  echo "no free display number" >&2
  exit 1
}

# expect NAME PATTERN ENV...: runs the program with the environment changes, expects status 1 and
# exactly one line on standard error that matches the pattern.
expect() {
  local name=$1 pattern=$2
  shift 2
  local status=0
  timeout -s KILL 60 env "$@" "$program" >"$work/out" 2>"$work/err" </dev/null || status=$?
  local lines
  lines=$(wc -l <"$work/err")
  if [ "$status" -ne 1 ]; then
    fail "$name: exit status $status, expected 1; it said: $(cat "$work/err")"
  elif [ "$lines" -ne 1 ]; then
    fail "$name: $lines lines on standard error, expected 1: $(cat "$work/err")"
  elif ! grep -Eq "^Ombrix Record Calculator: no display could be opened: $pattern\$" "$work/err"; then
    fail "$name: unexpected message: $(cat "$work/err")"
  fi
}

unset WAYLAND_DISPLAY QT_QPA_PLATFORM
reserve_display >"$work/n"
n=$(cat "$work/n")
expect "no display" "no display is set \(DISPLAY is empty\)" -u DISPLAY
expect "unserved display" "could not connect to the X display \":$n\"" DISPLAY=":$n"
expect "unknown window system" \
  "the window system \"no-such-system\" named by QT_QPA_PLATFORM is not available" \
  QT_QPA_PLATFORM=no-such-system

# A server that takes the connection and then says nothing.
mkdir -p /tmp/.X11-unix
reserve_display >"$work/n"
silent=$(cat "$work/n")
python3 - "/tmp/.X11-unix/X$silent" <<'PY' &
import os, socket, sys, time
path = sys.argv[1]
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(path)
s.listen(8)
held = []
try:
    while True:
        conn, _ = s.accept()
        held.append(conn)
finally:
    os.unlink(path)
PY
pids+=($!)
for _ in $(seq 50); do
  [ -S "/tmp/.X11-unix/X$silent" ] && break
  sleep 0.1
done
start=$(date +%s)
expect "silent display" "the display \":$silent\" did not answer within 10 seconds" DISPLAY=":$silent"
elapsed=$(($(date +%s) - start))
[ "$elapsed" -lt 30 ] || fail "silent display: the program took $elapsed s to give up"
kill "${pids[-1]}" 2>/dev/null || true
wait "${pids[-1]}" 2>/dev/null || true
rm -f "/tmp/.X11-unix/X$silent"

# A display that goes away while the window is up.
# Xvfb picks a free number itself and says which.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/gone" >/dev/null 2>&1 &
xvfb=$!
pids+=("$xvfb")
for _ in $(seq 100); do
  [ -s "$work/gone" ] && break
  sleep 0.1
done
gone=$(tr -d '[:space:]' <"$work/gone")
for _ in $(seq 100); do
  DISPLAY=":$gone" xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
status=0
DISPLAY=":$gone" "$program" >"$work/out" 2>"$work/err" </dev/null &
app=$!
pids+=("$app")
for _ in $(seq 100); do
  DISPLAY=":$gone" xdotool search --name '^Ombrix Record Calculator$' >/dev/null 2>&1 && break
  sleep 0.1
done
kill "$xvfb"
wait "$app" || status=$?
if [ "$status" -ge 128 ]; then
  fail "display gone: the program ended with signal $((status - 128)): $(cat "$work/err")"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "no display: every case ended with one line and status 1"
