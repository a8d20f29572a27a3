#!/usr/bin/env bash
# check_install.sh BUILD_DIR EXPECT_GUIDE EXPECT_DESKTOP APP_ID
# Installs BUILD_DIR into a folder of its own and checks the guide, the desktop entry, the
# icons and the AppStream record there.
set -euo pipefail

build_dir=$1
expect_guide=$2
expect_desktop=$3
app_id=${4:-}

prefix=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build_dir" --prefix "$prefix" >"$prefix.log" 2>&1 || {
  cat "$prefix.log" >&2
  rm -f "$prefix.log"
  echo "FAIL: cmake --install" >&2
  exit 1
}
rm -f "$prefix.log"

if [ "$expect_guide" = 1 ]; then
  pdf="$prefix/share/doc/ombrix-record-calculator/Ombrix Record Calculator User Guide.pdf"
  if [ ! -f "$pdf" ]; then
    fail "no guide at ${pdf#"$prefix"/}"
  else
    [ "$(head -c 4 "$pdf")" = "%PDF" ] || fail "the guide does not start with %PDF"
    # Every page object is one "/Type /Page" entry; "/Type /Pages" is the page tree.
    pages=$(grep -a -o -E '/Type ?/Page([^s]|$)' "$pdf" | wc -l)
    [ "$pages" -gt 1 ] || fail "the guide has $pages page(s)"
    size=$(stat -c %s "$pdf")
    [ "$size" -gt 20000 ] || fail "the guide is only $size bytes"
    tail -c 1024 "$pdf" | grep -a -q '%%EOF' || fail "the guide does not end with %%EOF"
  fi
fi

if [ "$expect_desktop" = 1 ]; then
  desktop="$prefix/share/applications/$app_id.desktop"
  metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
  svg="$prefix/share/icons/hicolor/scalable/apps/ombrix-record-calculator.svg"
  png="$prefix/share/icons/hicolor/32x32/apps/ombrix-record-calculator.png"
  for f in "$desktop" "$metainfo" "$svg" "$png"; do
    [ -f "$f" ] || fail "missing ${f#"$prefix"/}"
  done

  if [ -f "$desktop" ]; then
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
    grep -qx 'Name=Ombrix Record Calculator' "$desktop" || fail "desktop entry: Name"
    grep -qx 'Exec=ombrix-record-calculator' "$desktop" || fail "desktop entry: Exec"
    grep -qx 'Icon=ombrix-record-calculator' "$desktop" || fail "desktop entry: Icon"
    grep -qx 'Terminal=false' "$desktop" || fail "desktop entry: Terminal"
  fi
  if [ -f "$metainfo" ]; then
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
    grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
      fail "metainfo does not launch $app_id.desktop"
  fi
  if [ -f "$png" ]; then
    file "$png" | grep -q 'PNG image data, 32 x 32, 8-bit/color RGBA' ||
      fail "the PNG icon is not 32 x 32 with alpha: $(file -b "$png")"
  fi
  if [ -f "$svg" ]; then
    grep -q '<svg' "$svg" || fail "the scalable icon is not SVG"
  fi
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "install layout checked in $prefix"
