// SPDX-License-Identifier: MIT
// "Ulozit tabulky" and "Tlacit spravu" of both pages, from a static web
// server, after a session replayed from the address with a title typed in:
// plowcost's session of tests/fixtures/plowcost_session (a screen table
// with its graph and crossing, a printer table, a refused price, the value
// listing) and the planner's walk-through with a complex and its graph of
// joined lines.
//
// The saved workbook, read with openpyxl (tests/support/workbook_cells.py),
// holds what the native --export of the same answers holds
// (NAME_workbook.txt, which e2e.session_documents holds the native
// workbook to): every sheet, cell, number format, width and chart. Pressed
// during a run, it holds the run so far, the table not yet ended marked so.
//
// The print view, printed by Chromium (page.pdf), holds every table line
// of the native report (NAME_report_lines.txt, which e2e.session_documents
// holds the native report to) in order, read with pdftotext at the table's
// character width, each row whole on one page; it has the title, the date,
// the program and its version, the inputs, page numbers and a graph as
// vectors (no raster image).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { answersOf, fail, fragmentOf, main, savedFile, serveFolder, withPage } from './page_session.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const title = 'Jana Novakova, cvicenie 3';

const cellsOf = (book) => execFileSync('/usr/bin/python3', [join(here, '../support/workbook_cells.py'), book], { encoding: 'utf8' });

// A workbook's lines (workbook_cells.py) by sheet.
function sheetsOf(cells) {
  const sheets = new Map();
  let name = null;
  for (const line of cells.split('\n')) {
    if (line.startsWith('sheet\t')) name = line.slice(6);
    if (name !== null) sheets.set(name, `${sheets.get(name) ?? ''}${line}\n`);
  }
  return sheets;
}

function firstDifference(want, got) {
  const w = want.split('\n');
  const g = got.split('\n');
  for (let i = 0; i < Math.max(w.length, g.length); i++) {
    if (w[i] !== g[i]) return `line ${i + 1}: want ${JSON.stringify(w[i])}, got ${JSON.stringify(g[i])}`;
  }
  return 'none';
}

// The lines of `lines` that are not in `text` in their order (without the
// indent all its lines share), at most five.
function missingInOrder(lines, text) {
  let got = text.replace(/\f/g, '\n').split('\n').map((line) => line.trimEnd());
  const indent = Math.min(...got.filter((line) => line.trim()).map((line) => line.length - line.trimStart().length));
  got = got.map((line) => line.slice(indent));
  const missing = [];
  let at = 0;
  for (const line of lines) {
    const found = got.indexOf(line, at);
    if (found < 0) missing.push(line);
    else at = found + 1;
  }
  return missing.slice(0, 5);
}

async function waitForEnd(page) {
  await page
    .waitForFunction(() => !agromachPage.running() && !document.getElementById('restart').hidden, { timeout: 20000 })
    .catch(() => fail('the page does not replay its session to the end'));
}

async function checkSession(page, session, fixtures, dir) {
  const { name, program } = session;
  const nativeCells = readFileSync(join(fixtures, `${name}_workbook.txt`), 'utf8');
  const tableLines = readFileSync(join(fixtures, `${name}_report_lines.txt`), 'utf8').split('\n').slice(0, -1);
  await waitForEnd(page);
  await page.type('#report-title', title);

  // The workbook: the native one's sheets, cells and charts.
  await savedFile(page, '#save-workbook', dir, `${program}.xlsx`);
  const cells = cellsOf(join(dir, `${program}.xlsx`));
  if (cells !== nativeCells) {
    const kept = join(tmpdir(), `${name}_workbook.page.txt`);
    writeFileSync(kept, cells);
    fail(`${name}: the page's workbook differs from the native one, first at ` +
         `${firstDifference(nativeCells, cells)} (all of it in ${kept})`);
  }

  // The report: the print view, printed as the browser prints it.
  await page.evaluate(() => {
    window.printed = 0;
    window.print = () => { window.printed += 1; };
  });
  await page.click('#print-report');
  await page.waitForFunction(() => window.printed === 1, { timeout: 5000 })
    .catch(() => fail(`${name}: "Tlacit spravu" does not open the print dialog`));
  const pdf = join(dir, 'report.pdf');
  writeFileSync(pdf, await page.pdf({ format: 'A4', printBackground: true }));
  const text = execFileSync('pdftotext', ['-layout', '-fixed', '5.4189', pdf, '-'], { encoding: 'utf8' });
  const missing = missingInOrder(tableLines, text);
  if (missing.length > 0) {
    const kept = join(tmpdir(), `${name}_report.page.pdf`);
    writeFileSync(kept, readFileSync(pdf));
    fail(`${name}: the printed report (${kept}) lacks table lines, in order:\n${missing.join('\n')}`);
  }
  const day = await page.evaluate(() => {
    const d = new Date();
    return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
  });
  const lastAnswer = `? ${session.answers.at(-1)}`;
  for (const want of [title, `Datum:   ${day}`, `Program: ${program} ${process.env.AGROMACH_VERSION}`, 'Vstupy', lastAnswer]) {
    if (!text.includes(want)) fail(`${name}: the printed report lacks "${want}"`);
  }
  const pages = Number(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }))[1]);
  if (pages < 2) fail(`${name}: the printed report has ${pages} page`);
  for (let p = 1; p <= pages; p++) {
    if (!text.includes(`strana ${p} / ${pages}`)) fail(`${name}: the printed report's page ${p} has no number`);
  }
  const images = execFileSync('pdfimages', ['-list', pdf], { encoding: 'utf8' }).split('\n').slice(2).filter(Boolean);
  if (images.length > 0) fail(`${name}: the printed report holds raster images:\n${images.join('\n')}`);
  // The view is the page's only when printed.
  if (await page.evaluate(() => getComputedStyle(document.getElementById('report')).display !== 'none')) {
    fail(`${name}: the print view shows on the screen`);
  }
  if (!session.during) return;

  // Pressed during a run, the run so far: where the run waits inside its
  // first table, the run's sheet and that table's, not yet ended: its
  // cells the first of the native one's, its title saying so.
  const { answers, sheet } = session.during;
  await page.evaluate((f) => { location.hash = f; }, `#${fragmentOf(session.answers.slice(0, answers), program)}`);
  await page.waitForFunction(() => agromachPage.running() && agromachPage.waits >= 1, { timeout: 10000 })
    .catch(() => fail(`${name}: the page does not replay the first answers`));
  const during = mkdtempSync(join(dir, 'during-'));
  await savedFile(page, '#save-workbook', during, `${program}.xlsx`);
  const sheets = sheetsOf(cellsOf(join(during, `${program}.xlsx`)));
  const names = [...sheets.keys()];
  if (names.join('|') !== `Beh|${sheet}`) fail(`${name}: the workbook during the run has the sheets ${names}`);
  const cellLines = (lines) => lines.split('\n').filter((line) => line.startsWith('cell\t'));
  const whole = cellLines(sheetsOf(nativeCells).get(sheet));
  whole[0] = whole[0].replace(`'${sheet}'`, `'${sheet} (neuplna)'`);
  const sofar = cellLines(sheets.get(sheet));
  if (sofar.length < 2 || sofar.some((line, i) => line !== whole[i])) {
    fail(`${name}: the workbook during the run is not the first of the native one's cells:\n${sofar.join('\n')}`);
  }
}

// The sessions, each with its fixtures NAME_workbook.txt and
// NAME_report_lines.txt; `during`: the answers after which the run waits
// inside its first table, and that table's sheet.
const sessions = (fixtures) => [
  {
    name: 'plowcost_session',
    program: 'plowcost',
    answers: answersOf(join(fixtures, 'plowcost_session_answers.txt')),
    during: { answers: 6, sheet: 'Tabulka C1=600000' },
  },
  {
    name: 'obilniny_complex',
    program: 'obilniny',
    answers: [...answersOf(join(fixtures, 'obilniny_walkthrough_answers.txt')), '2', '2', '2', '5', '', '1', '', '0', '0'],
  },
];

await main(async (opts) => {
  const dir = mkdtempSync(join(tmpdir(), 'page-documents-'));
  const server = await serveFolder(dirname(opts.page));
  try {
    for (const session of sessions(opts.fixtures)) {
      await withPage(
        opts,
        (page) => checkSession(page, session, opts.fixtures, mkdtempSync(join(dir, `${session.name}-`))),
        `${server.url}${session.program}.html#${fragmentOf(session.answers, session.program)}`,
      );
    }
  } finally {
    await server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
