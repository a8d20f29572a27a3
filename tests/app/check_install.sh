#!/usr/bin/env bash
# check_install.sh BUILD_DIR APP_ID PLANNER_ID [WITH_GUIDE]
# Installs BUILD_DIR into a folder of its own and checks what lands where: the program, its
# terminal command, the site planner's program, the user guide, the example plans, the desktop
# entries (whose commands must find the programs), the icons, the AppStream records, the type of
# plan files and the manual pages. WITH_GUIDE is 0 for a build that makes no guide (it then
# installs none); 1 unless given.
set -euo pipefail

build_dir=$1
app_id=$2
planner_id=$3
with_guide=${4:-1}
prefix=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-app-install.XXXXXX")
trap 'rm -rf "$prefix" "$prefix.log" "$prefix.mime"' EXIT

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

planner="$prefix/bin/ombrix-site-planner"
[ -f "$planner" ] && [ -x "$planner" ] && [ ! -L "$planner" ] ||
  fail "no program file at bin/ombrix-site-planner"

# Nothing else of ours lands in bin/.
extra=$(find "$prefix/bin" -mindepth 1 \( -name 'Ombrix Record Calculator' -o \
  -name ombrix-record-calculator -o -name ombrix-calc -o -name ombrix-site-planner \) -prune \
  -o -print)
[ -z "$extra" ] || fail "unexpected files in bin/: $extra"

# The desktop entry starts the terminal command, which this tree holds.
for desktop in "$prefix"/share/applications/*.desktop; do
  [ -f "$desktop" ] || continue
  exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n 1)
  command=${exec_line%% *}
  [ -x "$prefix/bin/$command" ] || fail "$(basename "$desktop") starts '$command', not in bin/"
done

pdf="$prefix/share/doc/ombrix-record-calculator/Ombrix Record Calculator User Guide.pdf"
if [ "$with_guide" = 0 ]; then
  [ ! -e "$pdf" ] || fail "a build without the guide installed ${pdf#"$prefix"/}"
elif [ ! -f "$pdf" ]; then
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

# Every example plan of the source tree (the README's report example, harbour-hotel.json, among
# them), as the source tree has it, and nothing else.
examples="$prefix/share/doc/ombrix-record-calculator/examples"
source_examples="$(dirname "$(readlink -f "$0")")/../../docs/examples"
for name in harbour-hotel.json mixed-site.json retention-site.json; do
  [ -f "$source_examples/$name" ] || fail "docs/examples/$name is missing from the source tree"
done
for source_example in "$source_examples"/*.json; do
  name=$(basename "$source_example")
  if [ ! -f "$examples/$name" ]; then
    fail "no example plan at ${examples#"$prefix"/}/$name"
  elif ! cmp -s "$examples/$name" "$source_example"; then
    fail "${examples#"$prefix"/}/$name is not docs/examples/$name"
  fi
done
for example in "$examples"/*; do
  [ -f "$source_examples/$(basename "$example")" ] ||
    fail "${example#"$prefix"/} is no example plan of docs/examples"
done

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

# The site planner's entry opens plan files, whose type the package gives.
planner_desktop="$prefix/share/applications/$planner_id.desktop"
planner_metainfo="$prefix/share/metainfo/$planner_id.metainfo.xml"
mime="$prefix/share/mime/packages/ombrix-record-calculator.xml"
for f in "$planner_desktop" "$planner_metainfo" "$mime"; do
  [ -f "$f" ] || fail "missing ${f#"$prefix"/}"
done
if [ -f "$planner_desktop" ]; then
  out=$(desktop-file-validate "$planner_desktop" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate: $out"
  grep -qx 'Exec=ombrix-site-planner %f' "$planner_desktop" || fail "planner entry: Exec"
  grep -qx 'MimeType=application/x-ombrix-plan+json;' "$planner_desktop" ||
    fail "planner entry: MimeType"
fi
if [ -f "$planner_metainfo" ]; then
  out=$(appstreamcli validate --no-net "$planner_metainfo" 2>&1) || fail "appstreamcli validate: $out"
  grep -q "<launchable type=\"desktop-id\">$planner_id.desktop</launchable>" "$planner_metainfo" ||
    fail "planner metainfo does not launch $planner_id.desktop"
fi
if [ -f "$mime" ] && command -v update-mime-database >/dev/null 2>&1; then
  # Built beside the tree, in a folder of the search path it is built for.
  mkdir -p "$prefix.mime"
  cp -r "$prefix/share/mime" "$prefix.mime/mime"
  out=$(XDG_DATA_DIRS="$prefix.mime" update-mime-database "$prefix.mime/mime" 2>&1) ||
    fail "update-mime-database: $out"
  [ -z "$out" ] || fail "update-mime-database: $out"
  grep -q 'application/x-ombrix-plan+json' "$prefix.mime/mime/types" ||
    fail "the MIME database of the tree has no application/x-ombrix-plan+json"
fi

# A manual page for each command.
for page in ombrix-record-calculator ombrix-site-planner; do
  [ -f "$prefix/share/man/man1/$page.1.gz" ] || fail "no manual page share/man/man1/$page.1.gz"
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
echo "install layout checked in $prefix"
