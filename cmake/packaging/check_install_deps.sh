#!/usr/bin/env bash
# Runs scripts/install-deps.sh with apt-get and sudo replaced by stubs that record any call: on a
# machine that has every package, the script must succeed and call neither.
#
#   bash cmake/packaging/check_install_deps.sh <source folder>
set -euo pipefail

source=$1
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
for tool in apt-get apt sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\nexit 1\n' "$tool" "$stubs" >"$stubs/$tool"
  chmod +x "$stubs/$tool"
done

status=0
PATH="$stubs:$PATH" bash "$source/scripts/install-deps.sh" || status=$?
if [ -s "$stubs/calls" ]; then
  echo "install-deps.sh called, with everything installed:" >&2
  cat "$stubs/calls" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "install-deps.sh failed with exit $status" >&2
  exit 1
fi
echo "install-deps.sh found every package and called no apt-get"
