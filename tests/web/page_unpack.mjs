// SPDX-License-Identifier: MIT
// The page carries its WebAssembly packed: the browser's DecompressionStream
// unpacks it, and a browser without one (nor the base64 decoder of newer
// ones) the inflate the page holds for it as text, which no other browser
// runs. Either way the program starts from the disk, fetching nothing, and
// its screens and graph are the scripted presentation's.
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
    inflate: false,
  },
  {
    name: 'without a DecompressionStream and Uint8Array.fromBase64',
    before: () => {
      delete window.DecompressionStream;
      delete Uint8Array.fromBase64;
      window.unpackings = 0;
    },
    unpackings: 0,
    inflate: true,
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
      const inflate = await page.evaluate(() => typeof window.pako !== 'undefined');
      if (inflate !== browser.inflate) fail(`${browser.name}: the fallback inflate was ${inflate ? '' : 'not '}run`);
    }, undefined, null, browser.before);
    console.log(`plowcost's page ${browser.name}: ok`);
  }
});
