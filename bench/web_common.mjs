// SPDX-License-Identifier: MIT
// What the web pages' benchmarks share: headless Chromium through
// puppeteer-core from tests/web (npm ci there), the planner's walk-through
// answers, the frames timed from outside a page, and the median.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(join(root, 'tests/web/package.json'));
const { default: puppeteer } = await import(pathToFileURL(require.resolve('puppeteer-core')).href);

// Chromium from /usr/bin/chromium or $CHROMIUM.
export const launchChromium = () =>
  puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    pipe: true,
    headless: true,
    args: ['--no-sandbox'],
  });

// The walk-through's answers, one typed line each.
export const walkThrough = readFileSync(join(root, 'tests/fixtures/obilniny_walkthrough_answers.txt'), 'latin1')
  .split('\n')
  .slice(0, -1)
  .filter((line) => !line.startsWith('#'));

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
export const ms = (value) => `${value.toFixed(1)} ms`;

// Times a page's frames from outside it, the same way on every page and
// every build: the frame that first shows a drawing on a canvas (counted
// from the page's opening), and for each key event the frame that shows
// the next drawing after it, in `window.frameTimings`. A frame is timed
// where it begins (its animation callback, `begun`) and once the browser
// has done its own work for it (style, layout, paint: the task queued from
// that callback, which runs right after, `done`).
export const timeFrames = (page) =>
  page.evaluateOnNewDocument(() => {
    const timings = { firstFrame: null, firstFrameBegun: null, keyToFrame: [], keyToFrameBegun: [] };
    window.frameTimings = timings;
    const afterFrame = (begun, done) =>
      requestAnimationFrame(() => {
        begun(performance.now());
        const channel = new MessageChannel();
        channel.port1.onmessage = () => done(performance.now());
        channel.port2.postMessage(null);
      });
    let drawn = false;
    let key = null;
    window.addEventListener('keydown', (event) => (key = event.timeStamp), true);
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      put.apply(this, args);
      if (!drawn) {
        drawn = true;
        afterFrame(
          (now) => (timings.firstFrameBegun = now),
          (now) => (timings.firstFrame = now),
        );
      }
      if (key !== null) {
        const since = key;
        key = null;
        afterFrame(
          (now) => timings.keyToFrameBegun.push(now - since),
          (now) => timings.keyToFrame.push(now - since),
        );
      }
    };
  });
