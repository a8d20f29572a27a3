#!/usr/bin/env bash
# Builds the WebAssembly module of the core and the companion's batch, build/web/web/ombrix.js:
# first the sources that the web build compiles itself (scripts/web-sources.sh), then the web
# preset. The packages it needs come from scripts/install-deps.sh.
#
#   bash scripts/web.sh [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/web-sources.sh >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web -j "${1:-$(nproc)}"
