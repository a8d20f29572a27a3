#!/usr/bin/env bash
# Puts every Debian package that the build, the tests and the tools need on this machine.
# Each is checked by its own package name, so when they are all there the script installs nothing
# and needs no root: a plain user can build and run once they are in. What is
# missing is installed as root, or through sudo.
set -euo pipefail

packages=(
  # compilers and build tools
  build-essential cmake ninja-build pkg-config git python3 file
  clang clang-format libclang-rt-14-dev lld
  # llvm-symbolizer, which makes the sanitizers' reports readable
  llvm-14
  # libraries
  libgtest-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev libdouble-conversion-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # window tests, screenshots and the start-up benchmark
  xvfb xauth x11-utils xdotool imagemagick
  # reading the PDFs back in the tests
  poppler-utils
  # the fonts the window is checked with
  fonts-dejavu-core fonts-liberation2 fonts-noto-core
  # the accessibility bus and a window manager for the end-to-end check of the desktop
  dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 openbox
  # the desktop files, the Debian package and its manual pages
  desktop-file-utils appstream dpkg-dev lintian help2man
  # the type of plan files, read back as Qt and GLib read it
  shared-mime-info libglib2.0-bin
  # locale data from which the tests build the German locale
  locales
  # the WebAssembly build of the core and node, which runs it in the tests (node may come from
  # another archive than Debian's, under the same package name)
  emscripten nodejs
)

missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" != installed ]; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
    echo "As root: apt-get install ${missing[*]}" >&2
    exit 1
  fi

  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The sources that the WebAssembly build compiles itself are fetched here, with the packages, so
# that the builds and tests after the set-up need no network. Once unpacked, nothing is fetched.
bash "$(dirname "$0")/web-sources.sh" >/dev/null
