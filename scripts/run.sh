#!/usr/bin/env bash
# Builds what is out of date, then starts the calculator from the dev build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: see the window in docs/images/calculator.png, or run \`make screenshot\` to take it again from this build."
  exit 0
fi
exec "build/dev/app/Ombrix Record Calculator"
