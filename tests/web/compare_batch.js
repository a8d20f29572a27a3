#!/usr/bin/env node
// Holds the WebAssembly module's answers to the native companion's, byte for byte: each line of
// a corpus goes to ombrix_answer() as the page gives it, and all the answers together must be the
// bytes that `ombrix-calc batch` writes for the whole corpus; the module's tables must be the
// native interface's. The corpus comes from make_web_corpus.py.
//
//   node tests/web/compare_batch.js --module build/web/web/ombrix.js \
//     --native build/dev/cli/ombrix-calc --tables build/dev/tests/web/web_print_tables \
//     --corpus corpus.jsonl
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

function options(argv) {
  const out = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) {
      throw new Error(`unexpected argument ${argv[i]}`);
    }
    out[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of ['module', 'native', 'tables', 'corpus']) {
    if (!out[name]) {
      throw new Error(`--${name} is missing`);
    }
  }
  return out;
}

// The lines of a text as the batch splits them: at each LF; a last line needs none.
function* lines(bytes) {
  let start = 0;
  while (start < bytes.length) {
    let end = bytes.indexOf(0x0a, start);
    if (end < 0) {
      end = bytes.length;
    }
    yield bytes.subarray(start, end);
    start = end + 1;
  }
}

// A text for a message: the first bytes, with what is not printable ASCII escaped.
function shown(bytes) {
  const head = bytes.subarray(0, 160);
  let out = '';
  for (const b of head) {
    out += b >= 0x20 && b < 0x7f ? String.fromCharCode(b) : `\\x${b.toString(16).padStart(2, '0')}`;
  }
  return out + (bytes.length > head.length ? `... (${bytes.length} bytes)` : '');
}

function run(program, args, input) {
  const result = spawnSync(program, args, { input, maxBuffer: 1 << 30 });
  if (result.error) {
    throw result.error;
  }
  return result.stdout;
}

// Calls the module on a line's bytes and copies its answer out of the module's memory, which may
// have grown (and so moved) during the call.
function answerer(module) {
  let size = 0;
  let place = 0;
  return (line) => {
    if (line.length + 1 > size) {
      if (place) {
        module._free(place);
      }
      size = Math.max(line.length + 1, 2 * size, 4096);
      place = module._malloc(size);
    }
    module.HEAPU8.set(line, place);
    const answer = module._ombrix_answer(place, line.length);
    const length = module._ombrix_text_size();
    return Buffer.from(module.HEAPU8.subarray(answer, answer + length));
  };
}

async function main() {
  const o = options(process.argv.slice(2));
  const corpus = fs.readFileSync(o.corpus);
  const native = run(o.native, ['batch'], corpus);
  const nativeTables = run(o.tables, [], Buffer.alloc(0));
  const createOmbrix = require(path.resolve(o.module));
  const module = await createOmbrix();
  const answer = answerer(module);

  const differences = [];
  let lineCount = 0;
  let at = 0; // in the native answers
  const pieces = [];
  for (const line of lines(corpus)) {
    ++lineCount;
    const mine = answer(line);
    pieces.push(mine);
    // The native answer of the line runs to its LF; a blank line, which the module answers with
    // nothing, has none.
    const end = mine.length === 0 ? at : native.indexOf(0x0a, at) + 1 || native.length;
    const theirs = native.subarray(at, end);
    if (!mine.equals(theirs) && differences.length < 5) {
      differences.push(`line ${lineCount}: ${shown(line)}\n  native: ${shown(theirs)}` +
                       `\n  module: ${shown(mine)}`);
    }
    at = end;
  }
  const all = Buffer.concat(pieces);
  const tables = module.UTF8ToString(module._ombrix_tables());
  const tablesSame = Buffer.from(tables).equals(nativeTables);

  const same = all.equals(native) && tablesSame;
  console.log(`${lineCount} lines: ${all.length} bytes of answers from the module, ${native.length}` +
              ` from ombrix-calc batch; tables ${tablesSame ? 'the same' : 'differ'}`);
  for (const d of differences) {
    console.log(d);
  }
  if (!all.equals(native) && differences.length === 0) {
    console.log(`the answers agree line by line but the module's end at byte ${all.length}`);
  }
  console.log(same ? '1 passed, 0 failed' : '0 passed, 1 failed');
  process.exitCode = same ? 0 : 1;
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
