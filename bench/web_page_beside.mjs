// SPDX-License-Identifier: MIT
// The web pages beside the pages of another build (an earlier version), in
// one headless Chromium run, openings interleaved: at a phone's 375 x 667 and
// at 1920 x 1080, one device pixel a CSS pixel (at 375 the screen is below
// the canvas's size, and the page paints the averaged picture), the time
// from opening a page to the frame that shows the program's title, and from
// a key event to the frame that shows its effect over the planner's
// walk-through (three times), every frame timed from outside the page
// (timeFrames in web_common.mjs), so that any build is timed alike; and
// the bytes each page loads.
//
//   node bench/web_page_beside.mjs BUILD_WEB_DIR REFERENCE_BUILD_WEB_DIR [RUNS]
//
// The reference is an earlier version's web build, for instance
//   git worktree add /tmp/earlier REVISION && (cd /tmp/earlier &&
//     cmake --preset web && cmake --build --preset web)
// and then /tmp/earlier/build-web. puppeteer-core comes from tests/web (npm
// ci there); Chromium from /usr/bin/chromium or $CHROMIUM.
import { statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium, median, ms, timeFrames, walkThrough as typed } from './web_common.mjs';

const builds = { page: resolve(process.argv[2]), reference: resolve(process.argv[3]) };
const runs = Number(process.argv[4] ?? 10);
const sizes = [[375, 667], [1920, 1080]];

const browser = await launchChromium();
try {
  const open = async (build, program, [width, height]) => {
    const page = await browser.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: 1 });
    await timeFrames(page);
    await page.goto(pathToFileURL(join(build, `${program}.html`)).href);
    await page.waitForFunction(() => window.frameTimings.firstFrame !== null);
    return page;
  };
  const title = {};
  const keys = {};
  for (const [width] of sizes) {
    for (const build of Object.keys(builds)) {
      title[`${build} ${width}`] = [];
      keys[`${build} ${width}`] = [];
    }
  }
  for (let run = 0; run < runs; run++) {
    for (const size of sizes) {
      for (const [build, dir] of Object.entries(builds)) {
        for (const program of ['obilniny', 'plowcost']) {
          const page = await open(dir, program, size);
          title[`${build} ${size[0]}`].push(await page.evaluate(() => window.frameTimings.firstFrame));
          await page.close();
        }
      }
    }
  }
  // The walk-through, a few times a build and size, interleaved.
  for (let run = 0; run < 3; run++) {
    for (const size of sizes) {
      for (const [build, dir] of Object.entries(builds)) {
        const page = await open(dir, 'obilniny', size);
        for (const line of typed) {
          await page.waitForFunction(() => agromachPage.waits > 0);
          for (const c of line) await page.keyboard.press(c);
          await page.keyboard.press('Enter');
        }
        await new Promise((done) => setTimeout(done, 100));
        keys[`${build} ${size[0]}`].push(...(await page.evaluate(() => window.frameTimings.keyToFrame)));
        await page.close();
      }
    }
  }

  console.log(`the web pages beside the reference build's, ${runs} openings of each page, headless Chromium`);
  for (const [width, height] of sizes) {
    const t = (build) => median(title[`${build} ${width}`]);
    const k = (build) => median(keys[`${build} ${width}`]);
    console.log(`  at ${width} x ${height}: title ${ms(t('page'))} after opening, reference ` +
                `${ms(t('reference'))}: ratio ${(t('page') / t('reference')).toFixed(2)}; key to frame ` +
                `${ms(k('page'))} (median of ${keys[`page ${width}`].length} keys), reference ` +
                `${ms(k('reference'))}: ratio ${(k('page') / k('reference')).toFixed(2)}`);
  }
  for (const program of ['obilniny', 'plowcost']) {
    const bytes = (build) => statSync(join(builds[build], `${program}.html`)).size;
    console.log(`  ${program}.html: ${bytes('page')} bytes, reference ${bytes('reference')}: ratio ` +
                `${(bytes('page') / bytes('reference')).toFixed(3)}`);
  }
} finally {
  await browser.close();
}
