#!/usr/bin/env bash
# Starts the calculator from the dev build.
set -euo pipefail
cd "$(dirname "$0")/.."
exec build/dev/cli/ombrix-calc --mode storage-option --drives 4
