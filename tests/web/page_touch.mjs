// SPDX-License-Identifier: MIT
// The comparison's page on a phone without a keyboard: a tap on the screen
// gives the answer field the focus (which opens the on-screen keyboard),
// and a whole run, its tables on the screen and the printer and its graph,
// goes by what the on-screen keyboard inserts, an input method's
// composition, a paste and the touch buttons alone, compared at every key
// wait with the scripted presentation. No key event reaches the page, and
// the focus stays in the answer field throughout. "Prerusit" asks first:
// declined, the run goes on; confirmed, it is Ctrl+C.
import { KnownDevices } from 'puppeteer-core';
import { fail, main, restart, typeSession, withPage } from './page_session.mjs';

const answer = (line) => [...line, 'Enter'];

await main(async (opts) => {
  const steps = [
    // The title and the explanation pages, the key guide on and off.
    'Control+KeyT', 'Control+KeyT', 'Enter', 'Enter', 'Enter',
    // The built-in sets, 1 after a 7 the line lost to Esc.
    '7', 'Escape', ...answer('1'),
    // C1 through an input method.
    { ime: '500000' }, 'Enter',
    // The table on the screen: a 9 deleted, a 1 inserted, the cursor home
    // and to the end again.
    '9', 'ArrowLeft', 'Delete', 'Insert', '1', 'Home', 'End', 'Enter',
    // The pause above the rows, the graph.
    'Enter', ...answer('1'),
    // C1 again, pasted; a 5 of it taken back; the table on the printer, no
    // change: the listing is printed and the run ends.
    ...answer('1'), { paste: '5000005' }, 'Backspace', 'Enter', ...answer('2'), ...answer('0'),
  ];
  await withPage(opts, async (page) => {
    let confirm = false;
    page.on('dialog', (dialog) => (confirm ? dialog.accept() : dialog.dismiss()));
    await page.waitForFunction(() => agromachPage.waits > 0);
    const box = await (await page.$('#screen')).boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 3);
    const focus = await page.evaluate(() => document.activeElement.id);
    if (focus !== 'answer') fail(`a tap on the screen gives the focus to "${focus}", not the answer field`);
    const run = await typeSession(opts, page, 'plowcost', steps, { title: 0 }, { touch: true });
    if (run.end === null || run.end.status !== 0) fail('the run does not end normally');

    await restart(page);
    await page.waitForFunction(() => agromachPage.waits > 0);
    const stop = await (await page.$('#keys button[data-key="ctrl_c"]')).boundingBox();
    await page.touchscreen.tap(stop.x + stop.width / 2, stop.y + stop.height / 2);
    await new Promise((resolve) => setTimeout(resolve, 200));
    const going = await page.evaluate(() => agromachPage.running() && agromachPage.waits === 1);
    if (!going) fail('"Prerusit" declined does not leave the run as it was');
    confirm = true;
    const stopped = await typeSession(opts, page, 'plowcost', ['Control+KeyC', 'Enter'], {}, { touch: true });
    if (stopped.end === null || stopped.end.status !== 1) fail('"Prerusit" confirmed does not end the run as Ctrl+C');
  }, undefined, KnownDevices['iPhone 13']);
  console.log('plowcost on a phone: ok');
});
