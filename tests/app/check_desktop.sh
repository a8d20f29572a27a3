#!/usr/bin/env bash
# check_desktop.sh PROGRAM
# The real program on a virtual X display with a window manager, its accessibility bridge on a
# private D-Bus session: every control as a screen reader hears it, the wheel over unfocused
# lists, a bad field focused and selected after the real message boxes, the user guide's warning
# (check_desktop.py). Exits 77 (skipped) when a tool is missing; scripts/install-deps.sh installs
# them all.
set -euo pipefail

if [ "${1:-}" != --inside ]; then
  for tool in xvfb-run dbus-run-session openbox xdotool import convert /usr/bin/python3 \
    /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null 2>&1 || [ -x "$tool" ] || {
      echo "SKIP: $tool is not installed"
      exit 77
    }
  done
  /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null || {
    echo "SKIP: the AT-SPI bindings for Python (gir1.2-atspi-2.0) are not installed"
    exit 77
  }
  exec xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash "$0" --inside "$@"
fi
program=$2
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}suppressions=$(dirname "$(readlink -f "$0")")/asan-suppressions.txt"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-desktop.XXXXXX")
# What the program remembers between runs goes into the work folder, not the user's home.
export XDG_CONFIG_HOME="$work/config"
wm=
cleanup() {
  [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

openbox >"$work/openbox.log" 2>&1 &
wm=$!
sleep 0.5
/usr/bin/python3 "$(dirname "$(readlink -f "$0")")/check_desktop.py" "$program" "$work"
echo "desktop checks passed"
