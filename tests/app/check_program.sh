#!/usr/bin/env bash
# check_program.sh PROGRAM
# Runs the real program on a virtual X display of its own:
#  - Qt's own options on the command line change nothing: the window looks the same, pixel for
#    pixel, as without them;
#  - the warning box is captioned with the program file's name without its extension: a copy
#    under another name shows that name, the lowercase terminal command (a symbolic link) the
#    program's own.
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick are missing.
set -euo pipefail

if [ "${1:-}" != --inside ]; then
  for tool in xvfb-run xdotool import compare; do
    command -v "$tool" >/dev/null 2>&1 || {
      echo "SKIP: $tool is not installed"
      exit 77
    }
  done
  # -noreset: the server would otherwise reset each time its last client goes, and a program
  # started right after the previous one ended could find no server to connect to.
  exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" --inside "$@"
fi
program=$2
# In a sanitizer build: the X keyboard library's own faults are not ours to report.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}suppressions=$(dirname "$(readlink -f "$0")")/asan-suppressions.txt"

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-program.XXXXXX")
pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The visible windows named exactly $1, one id a line.
windows_named() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true
}

# Starts the program ("$@") and waits until its calculator window is shown; sets pid and window.
start() {
  (cd "$work" && exec "$@") >"$work/program.log" 2>&1 &
  pid=$!
  window=
  for _ in $(seq 1 200); do
    window=$(windows_named "Ombrix Record Calculator" | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$window" ]; then
    cat "$work/program.log" >&2
    return 1
  fi
  # Let the first paint finish before anything looks at the window.
  sleep 0.5
}

stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

# The name of the first visible window, other than the calculator, that shows up.
next_window_name() {
  for _ in $(seq 1 100); do
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null || true); do
      if [ "$w" != "$window" ]; then
        xdotool getwindowname "$w"
        return 0
      fi
    done
    sleep 0.05
  done
  return 1
}

# Arguments, Qt's own options among them, change nothing.
start "$program" || { fail "the program did not show its window"; exit 1; }
import -window "$window" "$work/plain.png"
# Escape closes the window as "Exit" does, and the process ends with status 0.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key Escape
status=0
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if kill -0 "$pid" 2>/dev/null; then
  fail "the program still runs after Escape"
  stop
else
  wait "$pid" || status=$?
  pid=
  [ "$status" = 0 ] || { fail "the program ended with status $status"; cat "$work/program.log" >&2; }
fi
if start "$program" -reverse -style windows -platform offscreen --calculate 4 extra; then
  import -window "$window" "$work/options.png"
  stop
  differing=$(compare -metric AE "$work/plain.png" "$work/options.png" null: 2>&1 || true)
  [ "$differing" = 0 ] || fail "with -reverse and -style the window differs in $differing pixels"
else
  fail "with -reverse -style windows -platform offscreen the window did not show on the display"
fi

# The warning box: the customized rate above its limit, from the keyboard. The focus starts on
# "Exit"; six Tabs reach the check box, one more its rate field.
warning_caption() {
  start "$@" || return 1
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --delay 40 Tab Tab Tab Tab Tab Tab space Tab ctrl+a 9 9 9 9 9 Return
  next_window_name || echo "(no warning box)"
  stop
}

cp "$program" "$work/Spare Calculator.EXE"
ln -s "$(readlink -f "$program")" "$work/ombrix-record-calculator"

caption=$(warning_caption "$program") || caption="(no window)"
[ "$caption" = "Ombrix Record Calculator" ] || fail "the program's warning is captioned '$caption'"
caption=$(warning_caption "$work/Spare Calculator.EXE") || caption="(no window)"
[ "$caption" = "Spare Calculator" ] || fail "a copy's warning is captioned '$caption'"
caption=$(warning_caption "$work/ombrix-record-calculator") || caption="(no window)"
[ "$caption" = "Ombrix Record Calculator" ] ||
  fail "the warning through the terminal command is captioned '$caption'"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "arguments and captions checked"
