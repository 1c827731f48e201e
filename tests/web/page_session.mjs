// SPDX-License-Identifier: MIT
// A program's web page in headless Chromium, typed key by key, and compared
// at every key wait with the screens the scripted presentation shows for the
// same keys (page_reference, under node): the text rows of `screen-text`
// with the text cursor, the editor's cursor mark over the canvas, the count
// of beeps, and at the named waits the canvas pixels. Every key the program takes must be kept from the browser
// and leave the focus and the address where they were.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFile, readFileSync, readdirSync, writeFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';

let puppeteer;
try {
  ({ default: puppeteer } = await import('puppeteer-core'));
} catch {
  console.error('FAIL: puppeteer-core is missing: run "npm ci" in tests/web');
  process.exit(1);
}

// The answers of a fixture file of answers: one line each, # a comment.
export function answersOf(file) {
  return readFileSync(file, 'latin1').split('\n').slice(0, -1).filter((line) => !line.startsWith('#'));
}

// The address's fragment of a program's answers (scenario/address.h).
export const fragmentOf = (lines, program = 'plowcost') =>
  `${program}=${lines.map((line) => `${line.replace(/[^A-Za-z0-9._~-]/g, (c) =>
    `%${c.charCodeAt(0).toString(16).toUpperCase().padStart(2, '0')}`)},`).join('')}`;

export function fail(message) {
  throw new Error(message);
}

export function options() {
  const { values } = parseArgs({
    options: {
      page: { type: 'string' },
      reference: { type: 'string' },
      // chromium or firefox, and where it is.
      browser: { type: 'string', default: 'chromium' },
      executable: { type: 'string', default: '/usr/bin/chromium' },
      fixtures: { type: 'string' },
    },
  });
  for (const name of ['page', 'reference', 'fixtures']) {
    if (!values[name]) fail(`--${name} is missing`);
  }
  return values;
}

// The EGA levels of the 16 colours: red, green, blue as 0..3.
const levels = [
  [0, 0, 0], [0, 0, 2], [0, 2, 0], [0, 2, 2], [2, 0, 0], [2, 0, 2], [2, 1, 0], [2, 2, 2],
  [1, 1, 1], [1, 1, 3], [1, 3, 1], [1, 3, 3], [3, 1, 1], [3, 1, 3], [3, 3, 1], [3, 3, 3],
];
const colorOfRgb = new Map(
  levels.map((rgb, color) => [rgb.map((level) => level * 0x55).join(','), color]),
);

// The browser's keys and the editor keys they stand for; a one-character
// key is that character.
const editorKeys = {
  Enter: 'enter',
  Backspace: 'backspace',
  Delete: 'del',
  ArrowLeft: 'left',
  ArrowRight: 'right',
  Home: 'home',
  End: 'end',
  Insert: 'insert',
  Escape: 'escape',
  Tab: 'tab',
  'Control+ArrowLeft': 'ctrl_left',
  'Control+ArrowRight': 'ctrl_right',
  'Control+End': 'ctrl_end',
  'Control+KeyT': 'ctrl_t',
  'Control+KeyC': 'ctrl_c',
  // Refused with a beep, and left to the browser.
  'Control+KeyA': 'refused',
};
const browserKeeps = new Set(['Control+KeyA']);

function editorKey(key) {
  if (key.length === 1) return `character ${key}`;
  return editorKeys[key] ?? fail(`no editor key for ${key}`);
}

// The keys of one typed line and Enter.
export const answer = (line) => [...line, 'Enter'];
export const answers = (lines) => lines.flatMap(answer);

// The walk-through's answers of the fixture file.
export function walkThrough(fixtures) {
  return readFileSync(join(fixtures, 'obilniny_walkthrough_answers.txt'), 'latin1')
    .split('\n')
    .slice(0, -1)
    .filter((line) => !line.startsWith('#'));
}

// A static web server for the page's folder, on a free port of this host:
// { url, close }. The page must open from one as well as from the disk.
export async function serveFolder(folder) {
  const server = createServer((request, response) => {
    const name = basename(decodeURIComponent(new URL(request.url, 'http://host').pathname));
    readFile(join(folder, name), (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const type = name.endsWith('.html') ? 'text/html; charset=utf-8' : 'application/octet-stream';
      response.writeHead(200, { 'Content-Type': type }).end(data);
    });
  });
  await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((closed) => server.close(closed)),
  };
}

// Opens the page at `address`, from the disk when none is given, on a
// desktop's window or on `device` (puppeteer's KnownDevices); `before`
// runs in the page before its own scripts.
export async function openPage(opts, address = pathToFileURL(opts.page).href, device = null, before = null) {
  const browser = await puppeteer.launch(
    opts.browser === 'firefox'
      ? { browser: 'firefox', executablePath: opts.executable, headless: true }
      : {
          executablePath: opts.executable,
          pipe: true,
          headless: true,
          // Chromium as root runs only without its sandbox.
          args: ['--no-sandbox'],
        },
  );
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  // The page loads itself and nothing else (again, its address holding the
  // answers of its run).
  page.on('request', (request) => {
    const url = request.url();
    if (url.split('#')[0] !== address.split('#')[0] && !url.startsWith('data:') && !url.startsWith('blob:')) {
      errors.push(`the page fetched ${url}`);
    }
  });
  if (device) {
    await page.emulate(device);
  } else {
    await page.setViewport({ width: 1400, height: 1100, deviceScaleFactor: 1 });
  }
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(address);
  // The page's controls come, and the answer field takes the focus, once
  // the program's first screen is there.
  await page.waitForFunction(() => document.body.classList.contains('ready'));
  // What the page did with each key event but a modifier's own, read after
  // its own handler.
  await page.evaluate(() => {
    window.keyLog = [];
    window.addEventListener('keydown', (event) => {
      if (['Control', 'Shift', 'Alt', 'Meta'].includes(event.key)) return;
      window.keyLog.push({ key: event.key, prevented: event.defaultPrevented });
    });
  });
  return { browser, page, errors };
}

// The scripted presentation's screens for the keys: { waits, end, pixels,
// transcript }. `pixelWaits` names waits by number, or as NUMBER@WxH or
// NUMBER@WxH@high for the window's picture of that size (RGB bytes); the
// pixels are mapped by those names.
export function reference(opts, program, keys, pixelWaits) {
  const dir = mkdtempSync(join(tmpdir(), 'page-reference-'));
  try {
    const keysFile = join(dir, 'keys');
    const out = join(dir, 'screens');
    writeFileSync(keysFile, keys.map((key) => `${editorKey(key)}\n`).join(''), 'latin1');
    execFileSync(process.execPath, [opts.reference, program, keysFile, out, ...pixelWaits.map(String)], {
      stdio: ['ignore', 'inherit', 'inherit'],
    });
    const lines = readFileSync(out, 'latin1').split('\n');
    const waits = [];
    let end = null;
    let i = 0;
    for (; !lines[i].startsWith('transcript '); i += 26) {
      const head = lines[i].split(' ');
      const text = lines.slice(i + 1, i + 26).join('\n');
      if (head[0] === 'wait') {
        waits.push({ row: Number(head[1]), col: Number(head[2]), beeps: Number(head[3]), mark: head[4], text });
      } else {
        end = { status: Number(head[1]), text };
      }
    }
    const transcript = lines.slice(i + 1, i + 1 + Number(lines[i].split(' ')[1]));
    const pixels = new Map(pixelWaits.map((w) => [w, readFileSync(`${out}.${w}`)]));
    return { waits, end, pixels, transcript };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Presses a key by its name in the browser ("a", "+", "Enter"), with a
// modifier before a "+" ("Control+KeyT").
export async function press(page, key) {
  const [modifier, name] = key.length > 1 && key.includes('+') ? key.split('+') : [null, key];
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(name);
  if (modifier) await page.keyboard.up(modifier);
}

export function differences(want, got) {
  const a = want.split('\n');
  const b = got.split('\n');
  const rows = [];
  for (let i = 0; i < Math.max(a.length, b.length); i++) {
    if (a[i] !== b[i]) rows.push(`  row ${i + 1}: want ${JSON.stringify(a[i])}\n          got  ${JSON.stringify(b[i])}`);
  }
  return rows.join('\n');
}

export async function canvasColors(page) {
  const rgba = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  const bytes = Buffer.from(rgba, 'base64');
  const colors = Buffer.alloc(bytes.length / 4);
  for (let i = 0; i < colors.length; i++) {
    const key = `${bytes[i * 4]},${bytes[i * 4 + 1]},${bytes[i * 4 + 2]}`;
    colors[i] = colorOfRgb.get(key) ?? 0xff;
  }
  return colors;
}

export function comparePixels(want, got, where) {
  if (got.length !== want.length) fail(`${where}: the canvas has ${got.length} pixels, not ${want.length}`);
  let differing = 0;
  let first = -1;
  for (let i = 0; i < want.length; i++) {
    if (want[i] !== got[i]) {
      if (differing++ === 0) first = i;
    }
  }
  if (differing > 0) {
    const x = first % 640;
    const y = Math.floor(first / 640);
    fail(`${where}: ${differing} canvas pixels differ, the first at ${x},${y} ` +
         `(colour ${got[first]}, not ${want[first]})`);
  }
}

export async function shown(page) {
  return page.evaluate((palette) => {
    const text = document.getElementById('screen-text');
    // The cursor mark in canvas pixels: its cell, and its shape by the
    // pixel rows it covers at the cell's bottom.
    const markOnCanvas = () => {
      const mark = document.getElementById('cursor-mark');
      if (mark.hidden) return '-';
      const screen = document.getElementById('screen').getBoundingClientRect();
      const box = mark.getBoundingClientRect();
      const x = Math.round(((box.left - screen.left) * 640) / screen.width);
      const y = Math.round(((box.top - screen.top) * 350) / screen.height);
      const w = Math.round((box.width * 640) / screen.width);
      const h = Math.round((box.height * 350) / screen.height);
      const shape = { 2: 'overwrite', 7: 'insert' }[h] ?? `${h} rows high`;
      if (w !== 8 || x % 8 !== 0 || (y + h) % 14 !== 0) return `at ${x},${y}, ${w} x ${h} pixels`;
      const rgb = getComputedStyle(mark).backgroundColor.match(/\d+/g).join(',');
      const color = palette[rgb] ?? `rgb ${rgb}`;
      return `${(y + h) / 14},${x / 8 + 1},${shape},${color}`;
    };
    return {
      mark: markOnCanvas(),
      text: text.textContent,
      row: Number(text.dataset.row),
      col: Number(text.dataset.col),
      beeps: agromachPage.beeps,
      waits: agromachPage.waits,
      keyEvents: window.keyLog.length,
      focus: document.activeElement.id,
      // The fragment holds the answers given so far (scenario/address.h).
      address: location.href.split('#')[0],
    };
  }, Object.fromEntries(colorOfRgb));
}

// The keys a step of a session stands for: a key as the browser names it,
// or { ime: TEXT } (an input method's composition of TEXT, committed) or
// { paste: TEXT } (a paste of TEXT), each a key per character.
const keysOf = (step) => (typeof step === 'string' ? [step] : [...(step.ime ?? step.paste)]);
export const expandSteps = (steps) => steps.flatMap(keysOf);

// The touch buttons of the page and the editor keys they stand for.
const touchButtons = {
  Enter: 'enter', Escape: 'escape', Backspace: 'backspace', Delete: 'del', Insert: 'insert',
  ArrowLeft: 'left', ArrowRight: 'right', Home: 'home', End: 'end', 'Control+KeyT': 'ctrl_t',
  'Control+KeyC': 'ctrl_c',
};

// Gives one step to the page: by its keyboard, or with `touch` as a phone
// without a keyboard does: characters as an on-screen keyboard inserts them
// into the focused answer field, every other key by a tap on its touch
// button. An input method's composition and a paste go to the answer field.
async function give(page, step, touch) {
  if (typeof step === 'string' && !touch) {
    await press(page, step);
    return;
  }
  const session = await page.createCDPSession();
  try {
    if (step.ime !== undefined) {
      for (let n = 1; n <= step.ime.length; n++) {
        await session.send('Input.imeSetComposition', { text: step.ime.slice(0, n), selectionStart: n, selectionEnd: n });
      }
      await session.send('Input.insertText', { text: step.ime });
    } else if (step.paste !== undefined) {
      await page.evaluate((text) => {
        const data = new DataTransfer();
        data.setData('text/plain', text);
        document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
      }, `${step.paste}\nthe next line is not pasted`);
    } else if (step.length === 1) {
      await session.send('Input.insertText', { text: step });
    } else {
      const name = touchButtons[step] ?? fail(`no touch button for ${step}`);
      const button = await page.$(`#keys button[data-key="${name}"]`);
      const box = await button.boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    }
  } finally {
    await session.detach();
  }
}

// Types `steps` into the run in progress, from its start, and compares every
// key wait after a step with the reference (a step of several keys is
// compared after its last); `pixelsAt` names waits (counted from the run's
// first) whose canvas is compared too. Without `touch` each step is a key
// of the keyboard, kept from the browser unless it is the browser's; with
// it no key event reaches the page at all (see give). `at` maps waits to
// what else to do there, after the comparison (the key events that does
// are not counted). Returns the reference.
export async function typeSession(opts, page, program, steps, pixelsAt = {}, { touch = false, at = {} } = {}) {
  const keys = expandSteps(steps);
  const ref = reference(opts, program, keys, Object.values(pixelsAt));
  const names = new Map(Object.entries(pixelsAt).map(([name, wait]) => [wait, name]));
  if (ref.waits.length < keys.length && ref.end === null) fail('the reference stopped early');
  let before = await shown(page);
  let keyEvents = before.keyEvents;
  let pressed = 0;
  let i = 0;
  for (let step = 0; i < ref.waits.length; step++) {
    const last = steps[step - 1];
    const where = `${program}, key wait ${i}` + (step > 0 ? ` (after ${JSON.stringify(last)})` : '');
    await page
      .waitForFunction((n) => agromachPage.waits >= n, { timeout: 10000 }, i + 1)
      .catch(() => fail(`${where}: the page does not wait for a key`));
    const now = await shown(page);
    const want = ref.waits[i];
    if (now.waits !== i + 1) fail(`${where}: the page waited for a key ${now.waits} times, not ${i + 1}`);
    if (now.keyEvents !== keyEvents + pressed) {
      fail(`${where}: ${now.keyEvents - keyEvents} key events reached the page, not ${pressed}`);
    }
    if (now.text !== want.text) fail(`${where}: the screen text differs\n${differences(want.text, now.text)}`);
    if (now.row !== want.row || now.col !== want.col) {
      fail(`${where}: the text cursor is at ${now.row},${now.col}, not ${want.row},${want.col}`);
    }
    if (now.mark !== want.mark) fail(`${where}: the cursor mark is ${now.mark}, not ${want.mark}`);
    if (now.beeps !== want.beeps) fail(`${where}: ${now.beeps} beeps, not ${want.beeps}`);
    if (step > 0) {
      if (now.focus !== before.focus) fail(`${where}: the key moved the focus to "${now.focus}"`);
      if (now.address !== before.address) fail(`${where}: the key took the page to ${now.address}`);
      if (typeof last === 'string' && !touch) {
        const logged = await page.evaluate(() => window.keyLog.at(-1));
        const kept = !browserKeeps.has(last);
        if (logged.prevented !== kept) {
          fail(`${where}: the key is ${kept ? 'not kept from' : 'kept from'} the browser`);
        }
      }
    }
    if (names.has(i)) comparePixels(ref.pixels.get(i), await canvasColors(page), `${where}, ${names.get(i)}`);
    before = now;
    if (at[i]) {
      await at[i](page, where, ref);
      before = await shown(page);
      keyEvents += before.keyEvents - now.keyEvents;
    }
    if (step >= steps.length) break;
    await give(page, steps[step], touch);
    if (typeof steps[step] === 'string' && !touch) pressed += 1;
    i += keysOf(steps[step]).length;
  }
  if (ref.end !== null) {
    const where = `${program}, the end of the run`;
    await page
      .waitForFunction(() => !agromachPage.running() && !document.getElementById('restart').hidden, { timeout: 10000 })
      .catch(() => fail(`${where}: the run does not end with the control that starts it again`));
    const now = await shown(page);
    if (now.text !== ref.end.text) fail(`${where}: the last screen does not stay\n${differences(ref.end.text, now.text)}`);
    if (now.mark !== '-') fail(`${where}: the cursor mark is still shown at ${now.mark}`);
  }
  return ref;
}

// The page's box: 4:3, wholly in the window, and as large as the window
// lets it be: the largest 4:3 picture that fits (to a few pixels), or a
// whole multiple of 640 x 480 device pixels that fills at least 7/8 of it.
// At 640 x 480 device pixels or more the canvas holds the screen's 640 x 350
// pixels and is scaled by the nearest neighbour; below, it holds the
// picture pixel for pixel. Returns the picture's size in device pixels.
export async function checkPicture(page) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    const canvas = document.getElementById('canvas');
    const main = getComputedStyle(document.querySelector('main'));
    return {
      width: Math.round(r.width * devicePixelRatio),
      height: Math.round(r.height * devicePixelRatio),
      inside: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight,
      // The largest 4:3 picture the window has room for, in device pixels.
      most: Math.min(innerWidth - parseFloat(main.paddingLeft) - parseFloat(main.paddingRight),
        ((innerHeight - parseFloat(main.paddingTop) - parseFloat(main.paddingBottom)) * 4) / 3) * devicePixelRatio,
      canvas: [canvas.width, canvas.height],
      rendering: getComputedStyle(canvas).imageRendering,
    };
  });
  const size = `${box.width} x ${box.height} device pixels`;
  if (!box.inside) fail(`the picture of ${size} is not wholly in the window`);
  if (Math.abs(box.height * 4 - box.width * 3) > 4) fail(`the picture of ${size} is not 4:3`);
  const whole = box.width % 640 === 0 && box.height === (box.width / 640) * 480;
  if (box.width > box.most + 1 || box.width < (whole ? (box.most * 7) / 8 : box.most - 4)) {
    fail(`the picture of ${size} does not fill the room of ${Math.floor(box.most)} pixels across`);
  }
  const multiple = Math.floor(box.most / 640);
  if (!whole && multiple >= 1 && multiple * 640 >= (box.most * 7) / 8) {
    fail(`the picture of ${size} is no whole multiple of 640 x 480, though ${multiple} times fits`);
  }
  const full = box.width >= 640;
  const canvas = full ? '640x350' : `${box.width}x${box.height}`;
  if (box.canvas.join('x') !== canvas) fail(`the canvas is ${box.canvas.join('x')} for a picture of ${size}`);
  const rendering = full ? 'pixelated' : 'auto';
  if (box.rendering !== rendering) fail(`the canvas of a picture of ${size} is scaled with "${box.rendering}"`);
  return box;
}

// A table's rows on a screen's text, as the numbers of each row whose first
// number is a whole one: [[first, ...the others as shown]].
export const tableRows = (text) => text.split('\n')
  .map((row) => row.trim().split(/ +/))
  .filter((cells) => cells.length > 1 && cells.every((cell) => /^-?[\d.]+(E[+-]\d+)?$/.test(cell)) && /^\d+$/.test(cells[0]));

// What the page shows of the graph on the screen: its legend, an entry a
// colour and what it shows, and its text alternative, a line a line, with
// the canvas's description where the browser's accessibility tree is read.
export async function graphShown(page) {
  return page.evaluate(() => ({
    legend: [...document.querySelectorAll('#legend > div')].map((entry) => [
      getComputedStyle(entry.querySelector('.swatch')).backgroundColor, entry.textContent,
    ]),
    lines: document.getElementById('graph-text').textContent.split('\n'),
    describedBy: document.getElementById('canvas').getAttribute('aria-describedby'),
  }));
}

// Clicks `button` and returns the file it saves as `name`, in latin1,
// downloaded into the folder `downloads`.
export async function savedFile(page, button, downloads, name) {
  const browserSession = await page.browser().target().createCDPSession();
  await browserSession.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click(button);
  let files = [];
  for (let i = 0; i < 100 && !files.includes(name); i++) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    files = readdirSync(downloads);
  }
  if (!files.includes(name)) fail(`${button} saved no ${name}, only ${JSON.stringify(files)}`);
  return readFileSync(join(downloads, name), 'latin1');
}

export async function restart(page) {
  await page.click('#restart');
  await page.waitForFunction(() => agromachPage.running());
}

// Runs `body` with the page open, closes the browser however it ends, and
// fails on any script error of the page.
export async function withPage(opts, body, address = undefined, device = null, before = null) {
  const { browser, page, errors } = await openPage(opts, address, device, before);
  try {
    await body(page);
    if (errors.length > 0) fail(`the page reported errors:\n${errors.join('\n')}`);
  } finally {
    await browser.close();
  }
}

export async function main(body) {
  try {
    await body(options());
  } catch (error) {
    console.error(`FAIL: ${error.message}`);
    process.exit(1);
  }
}

