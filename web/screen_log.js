// SPDX-License-Identifier: MIT
// What the page tells a screen reader of a run (web/page.js), from the
// screen's rows alone: each line of text as it appears, once, and the line
// being edited with the question it answers. A screen's rows are its 25
// rows of text without their trailing blanks.
//
// The log keeps, for every row, the text already told. At each present it
// gives the rows whose text changed since, top to bottom: a row that only
// grew gives what was added, any other change the whole row; empty rows
// give nothing. A row that scrolls off the top before it was presented is
// told as it leaves, before the rows presented after it; a screen cleared
// since the last present is told anew. The echo of the keys typed into a
// line (rows 1 to 24 while the line is edited) is the user's own and is
// taken as told without telling it; the key guide on row 25 is told.
'use strict';

var agromachScreenLog = (function () {
  const rows = 25;
  const width = 80;
  // What of `now` has not been told when `told` was.
  const untold = (told, now) => {
    if (now === told) return '';
    return (told !== '' && now.startsWith(told) ? now.slice(told.length) : now).trim();
  };

  // A new log, for a run that starts on an empty screen.
  function log() {
    let told = new Array(rows).fill('');
    let lines = [];
    let cleared = false;
    const forgetIfCleared = (clear) => {
      if (!clear || cleared) return;
      cleared = true;
      told.fill('');
    };
    return {
      // Row 1 as it scrolls off; `clear`: the screen was cleared since the
      // last present.
      scrolledOff(row, clear) {
        forgetIfCleared(clear);
        const line = untold(told[0], row);
        if (line !== '') lines.push(line);
        told = [...told.slice(1, rows - 1), '', told[rows - 1]];
      },
      // The lines that appeared since the last call, in order. `typed`:
      // what changed since is the echo of editing keys.
      take(shown, clear, typed) {
        forgetIfCleared(clear);
        cleared = false;
        const said = lines;
        lines = [];
        shown.forEach((now, i) => {
          if (now === told[i]) return;
          if (!typed || i === rows - 1) {
            const line = untold(told[i], now);
            if (line !== '') said.push(line);
          }
          told[i] = now;
        });
        return said;
      },
    };
  }

  // The line being edited as the answer field holds it: the text from where
  // editing began (`row`, `col`, counted from 1) to the end of the line, and
  // the edit position in it, the mark's place. A line goes on to the next
  // row where it fills its row to column 80.
  function answerLine(shown, row, col, markRow, markCol) {
    let text = '';
    let caret = 0;
    for (let r = row, c = col; r >= 1 && r <= rows; r++, c = 1) {
      if (r === markRow) caret = text.length + markCol - c;
      const line = shown[r - 1].padEnd(width);
      text += line.slice(c - 1);
      if (line.endsWith(' ') || r >= rows - 1) break;
    }
    // Right at the end of the line types a blank, which the screen shows as
    // nothing.
    caret = Math.max(caret, 0);
    return { text: text.trimEnd().padEnd(caret), caret };
  }

  // The question a key wait at `row`, `col` answers: the row's text before
  // that place, with the nearest row above that holds anything where that
  // text holds no letter or digit (the prompt "?" on a row of its own, or
  // nothing before the place at all).
  function questionAt(shown, row, col) {
    const asked = shown[row - 1].slice(0, col - 1).trim();
    if (/[A-Za-z0-9]/.test(asked)) return asked;
    for (let above = row - 1; above >= 1; above--) {
      const text = shown[above - 1].trim();
      if (text !== '') return asked === '' ? text : `${text} ${asked}`;
    }
    return asked;
  }

  return { log, answerLine, questionAt };
})();
