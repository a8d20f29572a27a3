#!/usr/bin/env bash
# Installs what is missing, then configures and builds the dev build in build/dev.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
