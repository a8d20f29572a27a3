#!/usr/bin/env bash
# Puts the sources that the WebAssembly build compiles itself in build/sources/: Debian's source
# package of double-conversion, of the version whose headers and native library the native build
# uses (libdouble-conversion-dev), so that the exact float-text routines that the native tests
# hold to <charconv> run on the same code in the page. Debian ships that library built for this
# machine only, so the web build compiles its sources.
#
# apt-get fetches the package with a source list of its own in the folder: Debian's archives that
# this machine's packages come from, as deb-src. Nothing of the machine's apt set-up changes, and
# no root is needed. A package already unpacked is kept.
#
#   bash scripts/web-sources.sh    prints the folder of the unpacked sources
set -euo pipefail
cd "$(dirname "$0")/.."

package=double-conversion
version=$(dpkg-query -W -f='${source:Version}' libdouble-conversion-dev 2>/dev/null || true)
if [ -z "$version" ]; then
  echo "libdouble-conversion-dev is not installed: run scripts/install-deps.sh" >&2
  exit 1
fi
upstream=${version%-*}
upstream=${upstream#*:}
sources=$PWD/build/sources
unpacked=$sources/$package-$upstream
if [ -f "$unpacked/double-conversion/double-to-string.cc" ]; then
  echo "$unpacked"
  exit 0
fi

apt_dir=$sources/apt
rm -rf "$apt_dir"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
# Debian's archives as apt knows them here: each "URI suite/component" whose release is Debian's.
apt-cache policy | awk '
  $1 ~ /^-?[0-9]+$/ && $2 ~ /:\/\// { uri = $2; split($3, where, "/"); next }
  uri != "" && /release / && /o=Debian,/ { print "deb-src " uri " " where[1] " " where[2]; uri = "" }
' | sort -u >"$apt_dir/sources.list.d/debian-sources.list"
if [ ! -s "$apt_dir/sources.list.d/debian-sources.list" ]; then
  echo "no Debian archive among apt's sources: cannot fetch the $package sources" >&2
  exit 1
fi
apt_options=(
  -o "Dir::Etc::SourceList=/dev/null"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=$(id -un)"
)
apt-get "${apt_options[@]}" -qq update
(cd "$sources" && apt-get "${apt_options[@]}" -qq source --download-only "$package=$version")
# apt-get checked the files against the signed index; dpkg-source unpacks them with Debian's
# patches, as the native library was built.
rm -rf "$unpacked"
(cd "$sources" && dpkg-source --no-check -x "${package}_${version#*:}.dsc" "$unpacked" >/dev/null)
rm -rf "$apt_dir" "$sources/${package}_"*
if [ ! -f "$unpacked/double-conversion/double-to-string.cc" ]; then
  echo "the $package source package did not unpack to $unpacked" >&2
  exit 1
fi
echo "$unpacked"
