#!/usr/bin/env bash
# Builds the Debian package of a build folder with cpack into a folder of its own and checks it
# with lintian: any error or warning fails. Exits 77 (skipped) where lintian is not installed.
#
#   bash cmake/packaging/check_package.sh <build folder> <output folder>
set -euo pipefail

build=$1
out=$2
if ! command -v lintian >/dev/null 2>&1; then
  echo "lintian is not installed: skipped"
  exit 77
fi

rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log") || {
  cat "$out/cpack.log"
  exit 1
}
deb=$(find "$out" -maxdepth 1 -name '*.deb' | head -1)
if [ -z "$deb" ]; then
  echo "cpack made no package" >&2
  cat "$out/cpack.log" >&2
  exit 1
fi

echo "=== $deb"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
echo "=== lintian"
status=0
lintian --fail-on error,warning --display-info "$deb" >"$out/lintian.log" 2>&1 || status=$?
# As root lintian says so on every run; that line is no finding.
grep -v '^running with root privileges' "$out/lintian.log" || true
if [ "$status" -ne 0 ]; then
  echo "=== lintian found errors or warnings (exit $status)" >&2
  exit 1
fi
echo "=== no error or warning"
