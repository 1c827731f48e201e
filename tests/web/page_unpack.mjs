// SPDX-License-Identifier: MIT
// The page carries its WebAssembly packed: the browser's DecompressionStream
// unpacks it, and a browser without one the inflate the page holds for it.
// Either way the program starts from the disk, fetching nothing, and its
// screens and graph are the scripted presentation's.
import { answers, fail, main, typeSession, withPage } from './page_session.mjs';

const browsers = [
  {
    name: 'with a DecompressionStream',
    // Counts the streams the page makes.
    before: () => {
      const Native = window.DecompressionStream;
      window.unpackings = 0;
      window.DecompressionStream = class extends Native {
        constructor(format) {
          super(format);
          window.unpackings += 1;
        }
      };
    },
    unpackings: 1,
  },
  {
    name: 'without a DecompressionStream',
    before: () => {
      delete window.DecompressionStream;
      window.unpackings = 0;
    },
    unpackings: 0,
  },
];

await main(async (opts) => {
  // The title, the explanation pages, the built-in sets, C1, the table on
  // the screen, its pause and the graph.
  const keys = answers(['', '', '', '1', '500000', '1', '', '1']);
  for (const browser of browsers) {
    await withPage(opts, async (page) => {
      await typeSession(opts, page, 'plowcost', keys, { title: 0, graph: keys.length });
      const made = await page.evaluate(() => window.unpackings);
      if (made !== browser.unpackings) {
        fail(`${browser.name}: the page made ${made} DecompressionStreams, not ${browser.unpackings}`);
      }
    }, undefined, null, browser.before);
    console.log(`plowcost's page ${browser.name}: ok`);
  }
});
