// SPDX-License-Identifier: MIT
// The comparison's page, from a static web server: the built-in sets, a
// screen table and the graph, then the table and the value listing on the
// printer, which collect in the page's printer panel byte for byte and are
// saved as a text file, the page asking before it is left while they are
// not; then a second run whose typed data ends in a division by zero,
// reported as on every other presentation, and a third where a run of
// refused keys at an answer rings once.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';
import {
  answers, checkPicture, fail, main, restart, savedFile, serveFolder, typeSession, withPage,
} from './page_session.mjs';

// Whether leaving the page now asks first: a reload, and the dialog it
// brings, declined so that the page stays; without one the page reloads.
async function leavingAsks(page) {
  let asked = false;
  const onDialog = async (dialog) => {
    asked = dialog.type() === 'beforeunload';
    await dialog.dismiss();
  };
  page.on('dialog', onDialog);
  await page.evaluate(() => setTimeout(() => location.reload(), 0));
  for (let i = 0; i < 40 && !asked; i++) await new Promise((resolve) => setTimeout(resolve, 50));
  page.off('dialog', onDialog);
  return asked;
}

await main(async (opts) => {
  // The title, the explanation pages, the built-in sets and C1; the table
  // on the screen, its pause, and the graph.
  const keys = answers(['', '', '', '1', '500000', '1']);
  const table = keys.length;
  keys.push(...answers(['', '1']));
  const graph = keys.length;
  // C1 again, the table on the printer, no change: the listing is printed.
  keys.push(...answers(['1', '500000', '2', '0']));
  const printed = readFileSync(join(opts.fixtures, 'plowcost_printer_table.txt'), 'latin1')
    .split('\n')
    .slice(0, -1)
    .map((line) => `${line}\r\n`)
    .join('');

  const downloads = mkdtempSync(join(tmpdir(), 'plowcost-page-'));
  const server = await serveFolder(dirname(opts.page));
  try {
    await withPage(opts, async (page) => {
      await checkPicture(page);
      const run = await typeSession(opts, page, 'plowcost', keys, { title: 0, table, graph });
      if (run.end === null || run.end.status !== 0) fail('the run does not end normally');

      await page.waitForFunction(() => !document.getElementById('printer').hidden);
      const panel = await page.evaluate(() => document.getElementById('printer-text').textContent);
      if (panel !== printed) fail(`the printer panel holds other bytes:\n${JSON.stringify(panel)}`);
      if (!(await leavingAsks(page))) fail('leaving the page with its printout not saved does not ask');

      const saved = await savedFile(page, '#printer-save', downloads, 'plowcost-tlac.txt');
      if (saved !== printed) fail(`the saved file holds other bytes:\n${JSON.stringify(saved)}`);

      // Typed data, the built-in values but for no annual output of set 1:
      // the table's first cost divides by it. The report, then a key.
      const typed = ['12.5', '17', '1', '500000', '25', '10', '17', '1', '202025', '100',
        '12.5', '17', '1', '424553', '25', '10', '17', '1', '92385', '100',
        '45', '93', '311', '40', '87', '291', '0', '.44'];
      await restart(page);
      const faulted = await typeSession(opts, page, 'plowcost',
        [...answers(['', '', '', '0', ...typed, '1', '']), 'x'], { title: 0 });
      if (faulted.end === null || faulted.end.status !== 1) fail('the division by zero does not end the run with the report');
      if (!faulted.end.text.includes('Division by zero')) fail('the report shows no "Division by zero"');

      // 300 digits typed at once into the answer for C1, which takes 255:
      // 45 refused keys, one beep asked for each, and one sounded, unless the
      // keys came with a pause of 200 ms between them, after which a refused
      // key rings again (a loaded machine types in bursts).
      await restart(page);
      await typeSession(opts, page, 'plowcost', answers(['', '', '', '1']), { title: 0 });
      await page.evaluate(() => {
        window.tones = 0;
        window.keyTimes = [];
        window.addEventListener('keydown', () => window.keyTimes.push(performance.now()), true);
        const create = AudioContext.prototype.createOscillator;
        AudioContext.prototype.createOscillator = function createOscillator() {
          window.tones += 1;
          return create.call(this);
        };
      });
      const waits = await page.evaluate(() => agromachPage.waits);
      await page.keyboard.type('7'.repeat(300));
      await page.waitForFunction((n) => agromachPage.waits >= n, { timeout: 10000 }, waits + 300);
      const [beeps, rings, tones, pauses] = await page.evaluate(() => {
        const refused = window.keyTimes.slice(-45);
        const gaps = refused.slice(1).filter((time, i) => time - refused[i] >= 150).length;
        return [agromachPage.beeps, agromachPage.rings, window.tones, gaps];
      });
      if (beeps !== 45 || rings < 1 || rings > 1 + pauses || tones !== rings) {
        fail(`300 digits at an answer: ${beeps} beeps asked for, ${rings} rung, ${tones} sounded, ` +
             `with ${pauses} pauses between the refused keys; not 45 asked for and one rung and sounded a run`);
      }

      // The printout was saved: the page is left without a question.
      if (await leavingAsks(page)) fail('leaving the page asks though its printout was saved');
    }, server.url + basename(opts.page));
  } finally {
    await server.close();
    rmSync(downloads, { recursive: true, force: true });
  }
  console.log('plowcost in the page: ok');
});
