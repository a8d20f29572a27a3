#!/usr/bin/env bash
# check_symbolizer.sh PROBE
# Runs the probe of the sanitizer build, which reads past a heap block, and passes when the
# sanitizer's report of it names the probe's function. Without a symbolizer every report of that
# build is addresses alone, and nobody can tell where a fault lies: the test then fails and says
# what to install.
set -euo pipefail

probe=$1
status=0
report=$("$probe" 2>&1) || status=$?

if [ "$status" -eq 0 ] || ! grep -q 'ERROR: AddressSanitizer: heap-buffer-overflow' <<<"$report"; then
  echo "FAIL: the probe's read past its block was not reported (exit status $status): is this" \
    "the sanitizer build?" >&2
  printf '%s\n' "$report" >&2
  exit 1
fi
if ! grep -Eq '^ *#[0-9]+ 0x[0-9a-f]+ in (.*::)?ombrixSymbolizerProbe\(' <<<"$report"; then
  {
    echo "FAIL: the sanitizer's reports name no functions, only addresses: no symbolizer ran."
    echo "Install llvm-symbolizer (on Debian 12: apt-get install llvm-14, which"
    echo "bash scripts/install-deps.sh does), or point ASAN_SYMBOLIZER_PATH at it."
    echo "ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH-(not set)}"
    echo "ASAN_OPTIONS=${ASAN_OPTIONS-(not set)}"
    echo "The probe's report:"
    printf '%s\n' "$report"
  } >&2
  exit 1
fi
echo "the sanitizer's reports name their functions"
