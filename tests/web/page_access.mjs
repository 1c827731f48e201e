// SPDX-License-Identifier: MIT
// The pages for every student: axe-core finds no violation of the WCAG 2.1
// A and AA rules at the comparison's title, an answer being typed, its
// table, its graph, the end of its run and a fault report; the screen's
// text is the canvas's accessible name and the answer field is a text box
// named by the question (in Chromium, whose accessibility tree puppeteer
// reads); Shift+Tab leaves the screen for the page's controls, Tab and
// Shift+Tab reach every control with a visible focus and come back, keys
// typed there do not reach the program, and Tab in the screen still types
// blanks; text of the screen selected and copied with Ctrl+C is copied and
// leaves the run going, and "Kopirovat obrazovku" copies the 25 rows (in
// Chromium, which lets a test read the clipboard); the high-contrast
// setting shows the canvas and the legend in that palette and is kept
// across a reload; and over the planner's whole walk-through the log for
// screen readers gets each line that appears and each question once.
import { createRequire } from 'node:module';
import { basename, dirname } from 'node:path';
import {
  answer, answers, canvasColors, fail, graphShown, main, reference, restart, serveFolder, tableRows,
  typeSession, walkThrough, withPage,
} from './page_session.mjs';

const require = createRequire(import.meta.url);

async function checkAxe(page, where) {
  await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
  const violations = await page.evaluate(async () => {
    const result = await axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
    });
    return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  });
  if (violations.length > 0) fail(`${where}: axe finds\n  ${violations.join('\n  ')}`);
}

// The high-contrast palette's colours, as the canvas shows them.
const highContrast = [
  [0x00, 0x00, 0x00], [0x5f, 0x87, 0xff], [0x00, 0xaf, 0x00], [0x00, 0xaf, 0xaf],
  [0xff, 0x5f, 0x5f], [0xd7, 0x5f, 0xd7], [0xd7, 0x87, 0x00], [0xb2, 0xb2, 0xb2],
  [0x80, 0x80, 0x80], [0xaf, 0xd7, 0xff], [0x87, 0xff, 0x5f], [0x87, 0xff, 0xff],
  [0xff, 0xaf, 0xaf], [0xff, 0xaf, 0xff], [0xff, 0xff, 0x5f], [0xff, 0xff, 0xff],
];

async function checkHighContrast(page, want, where) {
  const rgb = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
  });
  for (let i = 0; i < want.length; i++) {
    const [r, g, b] = highContrast[want[i]];
    if (rgb[i * 4] !== r || rgb[i * 4 + 1] !== g || rgb[i * 4 + 2] !== b) {
      fail(`${where}: the canvas pixel ${i % 640},${Math.floor(i / 640)} is not colour ${want[i]} of the high-contrast palette`);
    }
  }
}

// From the screen with Shift+Tab to the controls, through all of them and
// back: every one of them has a visible focus ring, and a key typed on one
// does not reach the program.
async function checkKeyboard(page, where) {
  const focused = () => page.evaluate(() => {
    const element = document.activeElement;
    const style = getComputedStyle(element);
    return {
      id: element === document.body ? '' : element.id || element.dataset.key || element.textContent.trim(),
      ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2,
    };
  });
  const waits = await page.evaluate(() => agromachPage.waits);
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  const first = await focused();
  if (first.id !== 'enter') fail(`${where}: Shift+Tab leaves the screen for "${first.id}", not the first touch button`);
  const reached = [first];
  for (let i = 0; i < 40; i++) {
    await page.keyboard.press('Tab');
    const now = await focused();
    // Past the last control the focus leaves the page.
    if (now.id === '' || now.id === 'answer') break;
    reached.push(now);
  }
  const names = reached.map((control) => control.id);
  const controls = await page.evaluate(() => [...document.querySelectorAll('#side button, #side a, #side input, #side summary')]
    .filter((element) => element.offsetParent !== null && !element.disabled)
    .map((element) => element.id || element.dataset.key || element.textContent.trim()));
  const missed = controls.filter((name) => !names.includes(name));
  if (missed.length > 0) fail(`${where}: Tab does not reach ${missed.join(', ')} (it reaches ${names.join(', ')})`);
  const ringless = reached.filter((control) => !control.ring).map((control) => control.id);
  if (ringless.length > 0) fail(`${where}: no visible focus on ${ringless.join(', ')}`);
  await page.keyboard.press('7');
  if ((await page.evaluate(() => agromachPage.waits)) !== waits) fail(`${where}: a key typed on a control reached the program`);
  for (let i = 0; i < 40 && (await focused()).id !== 'answer'; i++) {
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
  }
  if ((await focused()).id !== 'answer') fail(`${where}: Shift+Tab does not come back to the screen`);
}

// Chromium's accessibility tree: the canvas is an image named by the
// screen's text, the answer field a text box named by the question.
async function checkNames(page, question, where) {
  const canvas = await page.accessibility.snapshot({ root: await page.$('#canvas'), interestingOnly: false });
  const rows = await page.evaluate(() => document.getElementById('screen-text').textContent);
  const spoken = (text) => text.replace(/\s+/g, ' ').trim();
  if (!['img', 'image'].includes(canvas.role) || spoken(canvas.name) !== spoken(rows)) {
    fail(`${where}: the canvas is "${canvas.role}" named ${JSON.stringify(canvas.name)}, not the screen's text`);
  }
  const field = await page.accessibility.snapshot({ root: await page.$('#answer'), interestingOnly: false });
  if (field.role !== 'textbox' || field.name !== question) {
    fail(`${where}: the answer field is "${field.role}" named ${JSON.stringify(field.name)}, not ${JSON.stringify(question)}`);
  }
}

async function checkCopy(page, where) {
  const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
  // A mouse drags over the screen's first rows, as a student selects them.
  const box = await (await page.$('#screen')).boundingBox();
  const waits = await page.evaluate(() => agromachPage.waits);
  await page.mouse.move(box.x + 2, box.y + 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2, box.y + (box.height * 3.5) / 25, { steps: 5 });
  await page.mouse.up();
  const selected = await page.evaluate(() => getSelection().toString());
  const rows = await page.evaluate(() => document.getElementById('screen-text').textContent.split('\n'));
  if (!selected.startsWith(rows[0]) || !selected.includes(rows[2].slice(0, 10))) {
    fail(`${where}: dragging over the screen selects ${JSON.stringify(selected)}`);
  }
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Control');
  const state = await page.evaluate(() => [agromachPage.running(), agromachPage.waits]);
  if (!state[0] || state[1] !== waits) fail(`${where}: Ctrl+C with a selection reached the program`);
  if ((await clipboard()) !== selected) fail(`${where}: Ctrl+C does not copy the selection`);
  await page.click('#copy-screen');
  await page.waitForFunction(() => document.getElementById('copied').textContent !== '');
  if ((await clipboard()) !== `${rows.join('\n')}\n`) fail(`${where}: "Kopirovat obrazovku" does not copy the 25 rows`);
  await page.click('#screen');
}

// The graph's legend and text alternative come from the run's record: the
// curves' values at the labelled annual outputs are the table's Nm1 and Nm2
// (the table computes them on its own), where the graph plots them (up to
// 3000 Sk/ha), and the crossing is the table's X and Y1.
async function checkGraph(page, tableText, where) {
  const rows = tableRows(tableText);
  const at = (column) => rows.map((cells) => `${cells[0]} ${Number(cells[column]) > 3000 ? 'bez bodu' : cells[column]}`).join(', ');
  const crossing = (name) => tableText.match(new RegExp(`${name}= ([\\d.]+)`))[1];
  const want = [
    'Graf C1=500000: rocna vykonnost Wr [ha/rok], naklady Nm [Sk/ha]',
    `Nm1 - 1. suprava, naklady Nm [Sk/ha] pri rocna vykonnost Wr: ${at(2)}`,
    `Nm2 - 2. suprava, naklady Nm [Sk/ha] pri rocna vykonnost Wr: ${at(4)}`,
    `priesecnik: rocna vykonnost Wr ${crossing('X')} [ha/rok], naklady Nm ${crossing('Y1')} [Sk/ha]`,
  ];
  const shown = await graphShown(page);
  if (rows.length !== 8) fail(`${where}: the table shows ${rows.length} rows`);
  if (shown.lines.join('\n') !== want.join('\n')) {
    fail(`${where}: the graph's text alternative is\n${shown.lines.join('\n')}\nnot\n${want.join('\n')}`);
  }
  const legend = JSON.stringify(shown.legend);
  const wantLegend = JSON.stringify([['rgb(0, 170, 0)', 'Nm1 - 1. suprava'], ['rgb(255, 255, 85)', 'Nm2 - 2. suprava'],
    ['rgb(170, 0, 0)', 'cervene ciary: priesecnik kriviek']]);
  if (legend !== wantLegend) fail(`${where}: the legend is ${legend}, not ${wantLegend}`);
  if (shown.describedBy !== 'graph-text') fail(`${where}: the canvas is not described by the graph's values`);
}

await main(async (opts) => {
  const chromium = opts.browser !== 'firefox';
  const typed = ['12.5', '17', '1', '500000', '25', '10', '17', '1', '202025', '100',
    '12.5', '17', '1', '424553', '25', '10', '17', '1', '92385', '100',
    '45', '93', '311', '40', '87', '291', '0', '.44'];
  // The title, the explanation pages, the built-in sets; C1 typed in part,
  // Tab's blanks, the line emptied, C1.
  const steps = [...answers(['', '', '', '1']), '5', '0', '0', '0'];
  const typing = steps.length;
  steps.push('Tab', 'Escape', ...answer('500000'));
  // The table on the screen, its pause, the graph, no change: the run ends.
  steps.push(...answer('1'));
  const table = steps.length;
  steps.push(...answers(['', '1']));
  const graph = steps.length;
  steps.push(...answer('0'));
  const plowcost = opts.page.replace(/[^/]*\.html$/, 'plowcost.html');
  const server = await serveFolder(dirname(plowcost));
  try {
    await withPage(opts, async (page) => {
      if (chromium) {
        await page.browser().defaultBrowserContext().overridePermissions(server.url.slice(0, -1), ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
      }
      const at = {
        0: (p) => checkAxe(p, 'the title'),
        [typing]: async (p, where) => {
          await checkAxe(p, 'an answer');
          if (chromium) await checkNames(p, 'ZADAJ NADOBUDACIU CENU MP C1= ?', where);
          await checkKeyboard(p, where);
          if (chromium) await checkCopy(p, where);
        },
        [table]: (p) => checkAxe(p, 'the table'),
        [graph]: async (p, where, ref) => {
          await checkAxe(p, 'the graph');
          await checkGraph(p, ref.waits[table + 1].text, where);
          if (chromium) {
            const canvas = await p.accessibility.snapshot({ root: await p.$('#canvas'), interestingOnly: false });
            const values = (await graphShown(p)).lines.join(' ');
            if (canvas.description?.replace(/\s+/g, ' ') !== values.replace(/\s+/g, ' ')) {
              fail(`${where}: the canvas's description is ${JSON.stringify(canvas.description)}`);
            }
          }
          if (!chromium) return;
          await p.click('#contrast');
          await p.waitForFunction(() => !document.getElementById('legend').hidden);
          await checkHighContrast(p, ref.pixels.get(graph), `${where}, high contrast`);
          const swatch = await p.evaluate(() => getComputedStyle(document.querySelector('.swatch[data-color="14"]')).backgroundColor);
          if (swatch !== 'rgb(255, 255, 95)') fail(`${where}: the legend's yellow is ${swatch} in high contrast`);
          await p.click('#contrast');
          await p.click('#screen');
        },
      };
      const run = await typeSession(opts, page, 'plowcost', steps, { graph }, { at });
      if (run.end === null || run.end.status !== 0) fail('the run does not end normally');
      await checkAxe(page, 'the end of the run');

      await restart(page);
      const faulted = await typeSession(opts, page, 'plowcost', answers(['', '', '', '0', ...typed, '1', '']));
      if (faulted.waits.at(-1).text.indexOf('Division by zero') < 0) fail('the fault report is not shown');
      await checkAxe(page, 'a fault report');

      if (chromium) {
        // The setting is kept for the next visit (to the page itself: its
        // address now holds the answers of the run, which it would replay).
        await page.click('#contrast');
        await page.goto(page.url().split('#')[0]);
        await page.waitForFunction(() => document.body.classList.contains('ready') && agromachPage.waits > 0);
        const title = reference(opts, 'plowcost', [], ['0']).pixels.get('0');
        if (!(await page.evaluate(() => document.getElementById('contrast').checked))) fail('the high-contrast setting is lost at a reload');
        await checkHighContrast(page, title, 'the title after a reload');
        await page.click('#contrast');
        const normal = await canvasColors(page);
        if (!normal.equals(title)) fail('the title is not in the standard palette again');
      }
    }, server.url + basename(plowcost));
  } finally {
    await server.close();
  }

  // The planner's walk-through: each line that appears, and each question,
  // once, in order: the transcript's rows without the answers typed.
  const plain = walkThrough(opts.fixtures);
  const obilniny = opts.page.replace(/[^/]*\.html$/, 'obilniny.html');
  await withPage(opts, async (page) => {
    await page.evaluate(() => {
      const log = document.getElementById('log');
      window.logged = [...log.children].map((entry) => entry.textContent);
      new MutationObserver((changes) => {
        for (const change of changes) for (const node of change.addedNodes) window.logged.push(node.textContent);
      }).observe(log, { childList: true });
    });
    const ref = await typeSession(opts, page, 'obilniny', answers(plain));
    const expected = [];
    let next = 0;
    for (const row of ref.transcript) {
      const typedThere = next < plain.length ? `? ${plain[next]}`.trimEnd() : null;
      const line = typedThere !== null && row.endsWith(typedThere) ? row.slice(0, row.length - plain[next++].length) : row;
      if (line.trim() !== '') expected.push(line.trim());
    }
    if (next !== plain.length) fail(`the transcript shows ${next} of the ${plain.length} answers`);
    const logged = await page.evaluate(() => window.logged);
    for (let i = 0; i < Math.max(expected.length, logged.length); i++) {
      if (logged[i] !== expected[i]) {
        fail(`the log's line ${i + 1} is ${JSON.stringify(logged[i])}, not ${JSON.stringify(expected[i])} ` +
             `(${logged.length} lines logged, ${expected.length} shown)`);
      }
    }
  }, `file://${obilniny}`);
  console.log(`the pages for every student in ${opts.browser}: ok`);
});
