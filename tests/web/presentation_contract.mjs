// SPDX-License-Identifier: MIT
// What every presentation promises (tests/contract/), on the web page: the
// suite, built into a page with the page's presentation and script
// (page_fixture.cpp), runs in headless Chromium. This side types the keys
// its cases ask for as the browser's key events, shows what the suite
// prints, and ends with the suite's status.
//
//   node presentation_contract.mjs --page presentation_contract.html --executable CHROMIUM
import { parseArgs } from 'node:util';
import { fail, openPage, press } from './page_session.mjs';

const { values: opts } = parseArgs({
  options: {
    page: { type: 'string' },
    browser: { type: 'string', default: 'chromium' },
    executable: { type: 'string', default: '/usr/bin/chromium' },
  },
});

try {
  if (!opts.page) fail('--page is missing');
  const { browser, page, errors } = await openPage(opts);
  try {
    page.on('console', (message) => {
      if (message.type() !== 'error') console.log(message.text());
    });
    // The suite waits for this before its first case.
    await page.exposeFunction('contractType', async (keys) => {
      for (const key of keys.split('\n')) await press(page, key);
    });
    await page
      .waitForFunction(() => window.contractStatus !== undefined, { timeout: 100000, polling: 100 })
      .catch(() => fail('the suite did not end'));
    const status = await page.evaluate(() => window.contractStatus);
    if (errors.length > 0) fail(`the page reported errors:\n${errors.join('\n')}`);
    if (status !== 0) fail(`the suite ended with status ${status}`);
  } finally {
    await browser.close();
  }
} catch (error) {
  console.error(`FAIL: ${error.message}`);
  process.exit(1);
}
