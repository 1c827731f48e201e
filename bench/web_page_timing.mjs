// SPDX-License-Identifier: MIT
// The web pages' figures, each beside a reference measured the same way in
// the same browser run:
//   the time from opening a page to the frame that shows the program's
//   title, against the first frame of the plain index page;
//   the time from a key event to the frame that shows its effect, over the
//   planner's walk-through, against a frame asked for by a bare key handler
//   on the index page;
//   the processor time the whole browser takes while a page waits for a key
//   at the planner's title, against a bare page whose text field has the
//   focus (and its caret blinks), a few seconds each, interleaved;
//   the bytes each page loads (one file each), against the smallest page
//   emscripten makes with the same runtime choices (bench/web_hello.cpp),
//   where its HTML file is given.
//
//   node bench/web_page_timing.mjs BUILD_WEB_DIR [RUNS [HELLO_HTML]]
//
// puppeteer-core comes from tests/web (npm ci there); Chromium from
// /usr/bin/chromium or $CHROMIUM.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium, median, ms, root, walkThrough as typed } from './web_common.mjs';

const build = resolve(process.argv[2] ?? join(root, 'build-web'));
const runs = Number(process.argv[3] ?? 10);
const hello = process.argv[4];
const pages = ['obilniny', 'plowcost'];


// The processor time, in ms, of a process and all its descendants, from
// /proc (user and system time, in ticks of 10 ms).
const treeCpuMs = (root) => {
  const stats = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const fields = readFileSync(`/proc/${entry}/stat`, 'latin1').replace(/^.*\) /, '').split(' ');
      stats.set(Number(entry), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // Gone meanwhile.
    }
  }
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = stats.get(p)?.parent ?? 0) if (p === root) return true;
    return false;
  };
  let ticks = 0;
  for (const [pid, stat] of stats) if (inTree(pid)) ticks += stat.ticks;
  return ticks * 10;
};

const browser = await launchChromium();
try {
  const open = async (file) => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1400, height: 1100 });
    // The reference's first frame and key frames, on a page without a program.
    await page.evaluateOnNewDocument(() => {
      window.referenceTimings = { firstFrame: null, keyToFrame: [] };
      requestAnimationFrame(() => (window.referenceTimings.firstFrame = performance.now()));
      window.addEventListener('keydown', (event) => {
        const since = event.timeStamp;
        requestAnimationFrame(() => window.referenceTimings.keyToFrame.push(performance.now() - since));
      });
    });
    await page.goto(pathToFileURL(join(build, file)).href);
    return page;
  };
  const typeWalkThrough = async (page, ready) => {
    for (const line of typed) {
      await page.waitForFunction(ready);
      for (const c of line) await page.keyboard.press(c);
      await page.keyboard.press('Enter');
    }
  };

  const title = { obilniny: [], plowcost: [], reference: [] };
  for (let run = 0; run < runs; run++) {
    for (const program of pages) {
      const page = await open(`${program}.html`);
      await page.waitForFunction(() => window.agromachPage?.timings.firstScreen !== null);
      title[program].push(await page.evaluate(() => agromachPage.timings.firstScreen));
      await page.close();
    }
    const index = await open('index.html');
    await index.waitForFunction(() => window.referenceTimings.firstFrame !== null);
    title.reference.push(await index.evaluate(() => window.referenceTimings.firstFrame));
    await index.close();
  }

  // Idle: the browser's processor time per second over a few seconds while
  // the planner waits at its title, and while a bare page's field has the
  // focus; each page alone in the browser.
  const idleWindow = 5000;
  const idle = { page: [], reference: [] };
  const browserPid = browser.process().pid;
  const cpuOver = async () => {
    await new Promise((done) => setTimeout(done, 500));
    const before = treeCpuMs(browserPid);
    await new Promise((done) => setTimeout(done, idleWindow));
    return ((treeCpuMs(browserPid) - before) * 1000) / idleWindow;
  };
  for (let run = 0; run < 5; run++) {
    const waiting = await open('obilniny.html');
    await waiting.waitForFunction(() => agromachPage.waits > 0);
    idle.page.push(await cpuOver());
    await waiting.close();
    const field = await browser.newPage();
    await field.setContent('<!doctype html><input id="field" aria-label="field">');
    await field.focus('#field');
    idle.reference.push(await cpuOver());
    await field.close();
  }

  const planner = await open('obilniny.html');
  await typeWalkThrough(planner, () => agromachPage.waits > 0);
  const keys = await planner.evaluate(() => agromachPage.timings.keyToFrame);
  await planner.close();
  const index = await open('index.html');
  await typeWalkThrough(index, () => true);
  await new Promise((done) => setTimeout(done, 100));
  const referenceKeys = await index.evaluate(() => window.referenceTimings.keyToFrame);
  await index.close();

  console.log(`web pages, ${runs} openings each, headless Chromium`);
  for (const program of pages) {
    const t = median(title[program]);
    console.log(`  ${program}: title on the canvas ${ms(t)} after opening (median, worst ` +
                `${ms(Math.max(...title[program]))}); plain page's first frame ` +
                `${ms(median(title.reference))}: ratio ${(t / median(title.reference)).toFixed(2)}`);
  }
  const k = median(keys);
  console.log(`  key event to painted frame: median ${ms(k)}, worst ${ms(Math.max(...keys))} over ` +
              `${keys.length} keys; bare key handler's frame ${ms(median(referenceKeys))} (worst ` +
              `${ms(Math.max(...referenceKeys))}): ratio ` +
              `${(k / median(referenceKeys)).toFixed(2)}`);
  const idlePage = median(idle.page);
  const idleField = Math.max(median(idle.reference), 1);
  console.log(`  waiting for a key: the browser takes ${idlePage.toFixed(0)} ms/s of processor ` +
              `time; a bare page with a focused field ${median(idle.reference).toFixed(0)} ms/s: ` +
              `ratio ${(idlePage / idleField).toFixed(2)}`);
  for (const program of pages) {
    const bytes = statSync(join(build, `${program}.html`)).size;
    const against = hello === undefined ? '' :
      `; the hello world page ${statSync(hello).size}: ratio ${(bytes / statSync(hello).size).toFixed(2)}`;
    console.log(`  ${program}.html loads ${bytes} bytes, and nothing else${against}`);
  }
} finally {
  await browser.close();
}
