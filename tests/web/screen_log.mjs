// SPDX-License-Identifier: MIT
// What the page tells a screen reader (web/screen_log.js), under node: each
// line once, in the order it appeared, also a line that scrolled off before
// the screen was presented and a screen cleared and printed again; only
// what a row gained; never the echo of typed keys, but the key guide; and
// the line being edited with the question it answers.
//
//   node screen_log.mjs SCREEN_LOG_JS
import { readFileSync } from 'node:fs';
import { runInThisContext } from 'node:vm';
import { deepStrictEqual } from 'node:assert/strict';

runInThisContext(readFileSync(process.argv[2], 'latin1'));
const { log, answerLine, questionAt } = globalThis.agromachScreenLog;

// A screen's 25 rows from some of them: { row: text }.
const screen = (rows) => Array.from({ length: 25 }, (_, i) => rows[i + 1] ?? '');

// Each case: what happens to a new log, and the lines told at each present.
const cases = {
  'rows that scroll off before the present are told first, once': [
    (l) => l.take(screen({ 1: 'line 1', 2: 'line 2' }), false, false),
    (l) => {
      l.scrolledOff('line 1', false);
      l.scrolledOff('line 2', false);
      l.scrolledOff('line 3', false);
      return l.take(screen({ 22: 'line 4', 23: '?' }), false, false);
    },
    [['line 1', 'line 2'], ['line 3', 'line 4', '?']],
  ],
  'a screen cleared and printed again is told again': [
    (l) => l.take(screen({ 1: 'TABULKA', 2: '  1  2', 3: '?' }), false, false),
    (l) => l.take(screen({ 1: 'TABULKA', 2: '  1  2', 3: '?' }), true, false),
    [['TABULKA', '1  2', '?'], ['TABULKA', '1  2', '?']],
  ],
  'a screen cleared and scrolled before the present is told again': [
    (l) => l.take(screen({ 1: 'A', 2: 'B' }), false, false),
    (l) => {
      l.scrolledOff('A', true);
      return l.take(screen({ 1: 'B', 2: '?' }), true, false);
    },
    [['A', 'B'], ['A', 'B', '?']],
  ],
  'a row that grows tells what it gained, a row rewritten all of it': [
    (l) => l.take(screen({ 5: 'naklady Nm=', 6: 'vykonnost', 10: '?' }), false, false),
    (l) => l.take(screen({ 5: 'naklady Nm= 779.539', 6: 'inak', 10: '?' }), false, false),
    [['naklady Nm=', 'vykonnost', '?'], ['779.539', 'inak']],
  ],
  'the echo of typed keys is not told, the key guide on row 25 is': [
    (l) => l.take(screen({ 3: 'ZADAJ S', 4: '?' }), false, false),
    (l) => l.take(screen({ 3: 'ZADAJ S', 4: '? 12', 25: '1LIST 2RUN' }), false, true),
    (l) => l.take(screen({ 3: 'ZADAJ S', 4: '? 12', 5: 'HOTOVO', 25: '1LIST 2RUN' }), false, false),
    [['ZADAJ S', '?'], ['1LIST 2RUN'], ['HOTOVO']],
  ],
};

let failures = 0;
for (const [name, steps] of Object.entries(cases)) {
  const want = steps.at(-1);
  const l = log();
  const got = steps.slice(0, -1).map((step) => step(l));
  try {
    deepStrictEqual(got, want);
  } catch (error) {
    failures += 1;
    console.error(`FAIL: ${name}: told ${JSON.stringify(got)}, not ${JSON.stringify(want)}`);
  }
}

const lines = [
  // Editing began after "? " on row 4; the mark in it, after it (Right at
  // the end typed a blank), and on the next row of a line filling its row.
  ['the line from where editing began', screen({ 3: 'ZADAJ S', 4: '? 1000' }), [4, 3, 4, 5], { text: '1000', caret: 2 }],
  ['a blank typed at the end', screen({ 4: '? 1000' }), [4, 3, 4, 9], { text: '1000  ', caret: 6 }],
  ['a line going on to the next row', screen({ 22: `? ${'7'.repeat(78)}`, 23: '45' }), [22, 3, 23, 3],
    { text: `${'7'.repeat(78)}45`, caret: 80 }],
];
for (const [name, shown, [row, col, markRow, markCol], want] of lines) {
  try {
    deepStrictEqual(answerLine(shown, row, col, markRow, markCol), want);
  } catch (error) {
    failures += 1;
    console.error(`FAIL: ${name}: ${JSON.stringify(answerLine(shown, row, col, markRow, markCol))}`);
  }
}

const questions = [
  ['the prompt alone on its row takes the row above', screen({ 3: 'ZADAJ NADOBUDACIU CENU MP C1=', 4: '? ' }), 4, 3,
    'ZADAJ NADOBUDACIU CENU MP C1= ?'],
  ['a question on the prompt\'s row is the text before it', screen({ 10: 'S=? ' }), 10, 5, 'S=?'],
  ['a key wait without a prompt is named by the row above', screen({ 21: 'Hit any key to return to system' }), 22, 1,
    'Hit any key to return to system'],
];
for (const [name, shown, row, col, want] of questions) {
  const got = questionAt(shown, row, col);
  if (got !== want) {
    failures += 1;
    console.error(`FAIL: ${name}: ${JSON.stringify(got)}`);
  }
}

if (failures > 0) process.exit(1);
console.log('what screen readers are told: ok');
