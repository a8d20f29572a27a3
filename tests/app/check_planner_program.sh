#!/usr/bin/env bash
# check_planner_program.sh PROGRAM DRAG_SOURCE PLAN OTHER_PLAN DESKTOP_ENTRY
# The site planner's own program on a virtual X display of its own, as the file manager starts it
# and drops files on it:
#  - started on a plan file, its window is titled with the plan's name, and its window class is
#    the one its desktop entry names;
#  - a plan file dragged from another program (DRAG_SOURCE, a window that drags its file as a file
#    manager does) and dropped on the window opens, copied, never moved;
#  - with unsaved changes, the drop asks first, in the real box, answered by its keys;
#  - a file that is no plan is said in a box over the window, which shows a new plan;
#  - Ctrl+W closes the window and the program ends with status 0.
# Exits 77 (skipped) when Xvfb or xdotool are missing.
set -euo pipefail

if [ "${1:-}" != --inside ]; then
  for tool in xvfb-run xdotool xprop; do
    command -v "$tool" >/dev/null 2>&1 || {
      echo "SKIP: $tool is not installed"
      exit 77
    }
  done
  exec xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" bash "$0" --inside "$@"
fi
program=$2
drag_source=$3
plan=$4
other_plan=$5
desktop_entry=$6
# In a sanitizer build: the X keyboard library's own faults are not ours to report.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}suppressions=$(dirname "$(readlink -f "$0")")/asan-suppressions.txt"

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-planner-program.XXXXXX")
# What the planner remembers goes into the work folder, not the user's home.
export XDG_CONFIG_HOME="$work/config"
pids=()
cleanup() {
  stop_source
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The first visible window whose whole name matches the pattern, waited for. The waits are long:
# a loaded machine runs a sanitizer build of the planner slowly, and only a failure waits them out.
window_named() {
  local found=
  for _ in $(seq 1 600); do
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$found" ] && break
    sleep 0.05
  done
  echo "$found"
}

# Waits until the window's name matches the pattern; its last name otherwise.
wait_for_name() {
  local name=
  for _ in $(seq 1 400); do
    name=$(xdotool getwindowname "$1" 2>/dev/null || true)
    [[ "$name" =~ ^$2$ ]] && break
    sleep 0.05
  done
  echo "$name"
}

# Starts the planner on the arguments; sets planner (its process) and window.
start_planner() {
  "$program" "$@" >"$work/planner.log" 2>&1 &
  planner=$!
  pids+=("$planner")
  window=$(window_named '.* - Site Planner')
  [ -n "$window" ] || {
    cat "$work/planner.log" >&2
    return 1
  }
  # Let the first paint finish before anything looks at the window.
  sleep 0.5
}

# Drags FILE from a window of the drag source onto the middle of the planner's window, with the
# mouse as a user drags it; the source says how the drop ended ("drop: 1" for a copy). The source
# stays, as a file manager stays, until stop_source: the planner may read the dragged data from
# it after the drop has ended for the source.
drag_onto_planner() {
  "$drag_source" "$1" >"$work/source.log" 2>&1 &
  local source=$!
  echo "$source" >"$work/source.pid"
  local source_window
  source_window=$(window_named 'Plan Drag Source')
  [ -n "$source_window" ] || {
    fail "the drag source did not show its window"
    return
  }
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local x=$((X + WIDTH / 2)) y=$((Y + HEIGHT / 2))
  xdotool mousemove 100 50 mousedown 1
  sleep 0.2
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((100 + (x - 100) * step / 8)) $((50 + (y - 50) * step / 8))
    sleep 0.05
  done
  # The mouse is let go once the planner has taken the drag, as a user waits for the pointer to
  # say so; it moves a pixel at a time meanwhile, so that the planner is asked again.
  for step in $(seq 1 300); do
    xdotool mousemove $((x + step % 2)) $((y + 4))
    grep -q '^action: 1$' "$work/source.log" && break
    sleep 0.1
  done
  xdotool mouseup 1
  for _ in $(seq 1 400); do
    grep -q '^drop:' "$work/source.log" && break
    sleep 0.05
  done
  grep -q '^drop: 1$' "$work/source.log" || echo "the drag source said: $(cat "$work/source.log")" >&2
}

stop_source() {
  if [ -s "$work/source.pid" ]; then
    kill "$(cat "$work/source.pid")" 2>/dev/null || true
    rm -f "$work/source.pid"
  fi
}

cp "$other_plan" "$work/dropped.ombrix.json"
cp "$plan" "$work/first.ombrix.json"

# Started on a plan file, as the desktop entry starts it.
if ! start_planner "$work/first.ombrix.json"; then
  fail "the planner did not show its window on a plan"
  exit 1
fi
[ "$(xdotool getwindowname "$window")" = "first.ombrix.json - Site Planner" ] ||
  fail "the window is titled '$(xdotool getwindowname "$window")'"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
xprop -id "$window" WM_CLASS | grep -q "\"$wm_class\"" ||
  fail "the window's class is $(xprop -id "$window" WM_CLASS), not the entry's $wm_class"

# Dropped from another program: the plan opens, and the drop was a copy.
drag_onto_planner "$work/dropped.ombrix.json"
[ "$(wait_for_name "$window" 'dropped\.ombrix\.json - Site Planner')" = \
  "dropped.ombrix.json - Site Planner" ] ||
  fail "after the drop the window is titled '$(xdotool getwindowname "$window")'"
grep -qx 'drop: 1' "$work/source.log" || fail "the drop was not a copy: $(cat "$work/source.log")"
[ -f "$work/dropped.ombrix.json" ] || fail "the dropped file is gone"
stop_source

# A change, then a drop: the box asks, and Discard, by its key, opens the dropped plan.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key ctrl+d
[ "$(wait_for_name "$window" 'dropped\.ombrix\.json\* - Site Planner')" = \
  "dropped.ombrix.json* - Site Planner" ] || fail "Ctrl+D changed nothing"
cp "$plan" "$work/third.ombrix.json"
drag_onto_planner "$work/third.ombrix.json" &
dragging=$!
box=$(window_named 'Site Planner')
if [ -z "$box" ]; then
  fail "no box asked about the unsaved changes"
else
  sleep 0.3
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key alt+d
fi
wait "$dragging" || true
[ "$(wait_for_name "$window" 'third\.ombrix\.json - Site Planner')" = \
  "third.ombrix.json - Site Planner" ] ||
  fail "after Discard the window is titled '$(xdotool getwindowname "$window")'"
stop_source

# Ctrl+W closes the window, and the program ends well.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key ctrl+w
status=0
for _ in $(seq 1 400); do
  kill -0 "$planner" 2>/dev/null || break
  sleep 0.05
done
if kill -0 "$planner" 2>/dev/null; then
  fail "the planner still runs after Ctrl+W"
else
  wait "$planner" || status=$?
  [ "$status" = 0 ] || fail "the planner ended with status $status: $(cat "$work/planner.log")"
fi

# A file that is no plan: the window shows a new plan, and a box over it says why.
echo "not a plan" >"$work/notes.txt"
if start_planner "$work/notes.txt"; then
  [ "$(xdotool getwindowname "$window")" = "Untitled - Site Planner" ] ||
    fail "on a file that is no plan the window is titled '$(xdotool getwindowname "$window")'"
  [ -n "$(window_named 'Site Planner')" ] || fail "no box said why notes.txt did not open"
else
  fail "the planner did not show its window on a file that is no plan"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "the planner's program opened, took drops and closed"
