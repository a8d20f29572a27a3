#!/usr/bin/env bash
# Holds the WebAssembly module's answers to the native companion's, byte for byte, on a corpus
# made anew from a fixed seed (tests/web/make_web_corpus.py), under node. Needs the dev build
# (ombrix-calc and the native tables) and the web build (scripts/web.sh).
#
#   bash scripts/web-compare.sh
set -euo pipefail
cd "$(dirname "$0")/.."

work=build/web-compare
mkdir -p "$work"
python3 tests/web/make_web_corpus.py "$work/corpus.jsonl" --seed 27
node tests/web/compare_batch.js --module build/web/web/ombrix.js \
  --native build/dev/cli/ombrix-calc --tables build/dev/tests/web/web_print_tables \
  --corpus "$work/corpus.jsonl"
