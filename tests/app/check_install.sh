#!/usr/bin/env bash
# check_install.sh BUILD_DIR
# Installs BUILD_DIR into a folder of its own and checks the program, its terminal command and
# that the desktop entry's command finds the program there.
set -euo pipefail

build_dir=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-app-install.XXXXXX")
trap 'rm -rf "$prefix" "$prefix.log"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! cmake --install "$build_dir" --prefix "$prefix" >"$prefix.log" 2>&1; then
  cat "$prefix.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi

program="$prefix/bin/Ombrix Record Calculator"
link="$prefix/bin/ombrix-record-calculator"

[ -f "$program" ] && [ ! -L "$program" ] || fail "no program file at bin/Ombrix Record Calculator"
[ -x "$program" ] || fail "bin/Ombrix Record Calculator is not executable"
file -b "$program" | grep -q '^ELF' || fail "the program is not an ELF file: $(file -b "$program")"

if [ ! -L "$link" ]; then
  fail "bin/ombrix-record-calculator is not a symbolic link"
else
  # Relative, so the tree can move as a whole (a package, a DESTDIR).
  [ "$(readlink "$link")" = "Ombrix Record Calculator" ] ||
    fail "bin/ombrix-record-calculator points to '$(readlink "$link")'"
  [ "$(readlink -f "$link")" = "$(readlink -f "$program")" ] ||
    fail "bin/ombrix-record-calculator does not reach the program"
fi

# Nothing else of ours lands in bin/.
extra=$(find "$prefix/bin" -mindepth 1 \( -name 'Ombrix Record Calculator' -o \
  -name ombrix-record-calculator -o -name ombrix-calc \) -prune -o -print)
[ -z "$extra" ] || fail "unexpected files in bin/: $extra"

# The desktop entry starts the terminal command, which this tree holds.
for desktop in "$prefix"/share/applications/*.desktop; do
  [ -f "$desktop" ] || continue
  exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n 1)
  command=${exec_line%% *}
  [ -x "$prefix/bin/$command" ] || fail "$(basename "$desktop") starts '$command', not in bin/"
done

# Installing again over the same tree must work: the link is replaced, not an error.
if ! cmake --install "$build_dir" --prefix "$prefix" >"$prefix.log" 2>&1; then
  cat "$prefix.log" >&2
  fail "a second cmake --install over the same tree"
fi
[ -L "$link" ] || fail "the link is gone after a second install"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "program and terminal command checked in $prefix"
