// SPDX-License-Identifier: MIT
// The web pages' figures, each beside a reference measured the same way in
// the same browser run, every frame timed from outside the page
// (timeFrames in web_common.mjs):
//   the time from opening a page to the frame that shows the program's
//   title, done (and where it began), against the first frame of a
//   trivial canvas page
//   (web_canvas_page.html), with the page's own marks of where that time
//   goes (performance.mark, named agromach-...);
//   the time from a key event to the frame that shows its effect, done
//   (and begun), over the planner's walk-through three times, against the
//   same keys on that canvas page, whose bare key handler draws one cell a
//   key, typed in turn;
//   the processor time the browser's processes take while a page waits for
//   a key at the planner's title, against a bare page whose text field has
//   the focus (and its caret blinks), a few seconds each, interleaved; each
//   process counts what it took between the two readings, so that one that
//   ends meanwhile takes nothing away;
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
import { launchChromium, median, ms, root, timeFrames, walkThrough as typed } from './web_common.mjs';

const build = resolve(process.argv[2] ?? join(root, 'build-web'));
const runs = Number(process.argv[3] ?? 10);
const hello = process.argv[4];
const pages = ['obilniny', 'plowcost'];
const canvasPage = join(root, 'bench/web_canvas_page.html');

// The processor time, in ms, each process of the browser (the one started
// and its descendants) has taken so far, from /proc (user and system time,
// in ticks of 10 ms).
const browserTicks = (browserPid) => {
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
  const ofBrowser = (pid) => {
    for (let p = pid; p > 1; p = stats.get(p)?.parent ?? 0) if (p === browserPid) return true;
    return false;
  };
  const times = new Map();
  for (const [pid, stat] of stats) if (ofBrowser(pid)) times.set(pid, stat.ticks * 10);
  return times;
};
// What the processes alive at `after` took since `before`.
const cpuBetween = (before, after) => {
  let taken = 0;
  for (const [pid, time] of after) taken += time - (before.get(pid) ?? 0);
  return taken;
};

const browser = await launchChromium();
try {
  const open = async (file) => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1400, height: 1100 });
    await timeFrames(page);
    await page.goto(pathToFileURL(file).href);
    return page;
  };
  const typeWalkThrough = async (page, ready) => {
    for (const line of typed) {
      await page.waitForFunction(ready);
      for (const c of line) await page.keyboard.press(c);
      await page.keyboard.press('Enter');
    }
  };
  const firstFrame = async (page) => {
    await page.waitForFunction(() => window.frameTimings.firstFrame !== null);
    return page.evaluate(() => [window.frameTimings.firstFrame, window.frameTimings.firstFrameBegun]);
  };

  const title = { obilniny: [], plowcost: [], reference: [] };
  const titleBegun = { obilniny: [], plowcost: [], reference: [] };
  const marks = { obilniny: {}, plowcost: {} };
  for (let run = 0; run < runs; run++) {
    for (const program of pages) {
      const page = await open(join(build, `${program}.html`));
      const [done, begun] = await firstFrame(page);
      title[program].push(done);
      titleBegun[program].push(begun);
      const marked = await page.evaluate(() =>
        performance.getEntriesByType('mark').filter((mark) => mark.name.startsWith('agromach-'))
          .map((mark) => [mark.name, mark.startTime]));
      for (const [name, time] of marked) (marks[program][name] ??= []).push(time);
      await page.close();
    }
    const reference = await open(canvasPage);
    const [done, begun] = await firstFrame(reference);
    title.reference.push(done);
    titleBegun.reference.push(begun);
    await reference.close();
  }

  // Idle: the browser's processor time per second over a few seconds while
  // the planner waits at its title, and while a bare page's field has the
  // focus; each page alone in the browser, the last one's processes given
  // time to end.
  const idleWindow = 5000;
  const idleRuns = 7;
  const idle = { page: [], reference: [] };
  const browserPid = browser.process().pid;
  const cpuOver = async () => {
    await new Promise((done) => setTimeout(done, 1000));
    const before = browserTicks(browserPid);
    await new Promise((done) => setTimeout(done, idleWindow));
    return (cpuBetween(before, browserTicks(browserPid)) * 1000) / idleWindow;
  };
  for (let run = 0; run < idleRuns; run++) {
    const waiting = await open(join(build, 'obilniny.html'));
    await waiting.waitForFunction(() => agromachPage.waits > 0);
    idle.page.push(await cpuOver());
    await waiting.close();
    const field = await browser.newPage();
    await field.setContent('<!doctype html><input id="field" aria-label="field">');
    await field.focus('#field');
    idle.reference.push(await cpuOver());
    await field.close();
  }

  // The walk-through's keys, on the planner's page and on the canvas page
  // in turn, a few times each: one typing alone gives a median that moves
  // by half from one run to the next.
  const keyRounds = 3;
  const keys = [];
  const keysBegun = [];
  const referenceKeys = [];
  const referenceKeysBegun = [];
  const typeKeys = async (file, ready, done, begun) => {
    const page = await open(file);
    await typeWalkThrough(page, ready);
    await new Promise((wait) => setTimeout(wait, 100));
    const [timed, timedBegun] = await page.evaluate(() => [
      window.frameTimings.keyToFrame,
      window.frameTimings.keyToFrameBegun,
    ]);
    done.push(...timed);
    begun.push(...timedBegun);
    await page.close();
  };
  for (let round = 0; round < keyRounds; round++) {
    await typeKeys(join(build, 'obilniny.html'), () => agromachPage.waits > 0, keys, keysBegun);
    await typeKeys(canvasPage, () => true, referenceKeys, referenceKeysBegun);
  }

  console.log(`web pages, ${runs} openings each, headless Chromium`);
  for (const program of pages) {
    const t = median(title[program]);
    const b = median(titleBegun[program]);
    console.log(`  ${program}: title on the canvas ${ms(t)} after opening (median, worst ` +
                `${ms(Math.max(...title[program]))}); a trivial canvas page's first frame ` +
                `${ms(median(title.reference))}: ratio ${(t / median(title.reference)).toFixed(2)}; ` +
                `the frames begun at ${ms(b)} and ${ms(median(titleBegun.reference))}: ratio ` +
                `${(b / median(titleBegun.reference)).toFixed(2)}`);
    const steps = Object.entries(marks[program]).map(([name, times]) => [name, median(times)]);
    if (steps.length > 0) {
      console.log(`    where the time goes (medians): ${steps.sort((a, b) => a[1] - b[1])
        .map(([name, time]) => `${name.slice('agromach-'.length)} ${ms(time)}`).join(', ')}`);
    }
  }
  const k = median(keys);
  const kb = median(keysBegun);
  console.log(`  key event to painted frame: median ${ms(k)}, worst ${ms(Math.max(...keys))} over ` +
              `${keys.length} keys; a bare key handler drawing a cell ${ms(median(referenceKeys))} ` +
              `(worst ${ms(Math.max(...referenceKeys))}): ratio ${(k / median(referenceKeys)).toFixed(2)}; ` +
              `to the frame begun ${ms(kb)} and ${ms(median(referenceKeysBegun))}: ratio ` +
              `${(kb / median(referenceKeysBegun)).toFixed(2)}`);
  const idlePage = median(idle.page);
  const idleField = Math.max(median(idle.reference), 1);
  console.log(`  waiting for a key: the browser takes ${idlePage.toFixed(0)} ms/s of processor ` +
              `time; a bare page with a focused field ${median(idle.reference).toFixed(0)} ms/s: ` +
              `ratio ${(idlePage / idleField).toFixed(2)} (medians of ${idleRuns})`);
  for (const program of pages) {
    const bytes = statSync(join(build, `${program}.html`)).size;
    const against = hello === undefined ? '' :
      `; the hello world page ${statSync(hello).size}: ratio ${(bytes / statSync(hello).size).toFixed(2)}`;
    console.log(`  ${program}.html loads ${bytes} bytes, and nothing else${against}`);
  }
} finally {
  await browser.close();
}
