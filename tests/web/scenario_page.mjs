// SPDX-License-Identifier: MIT
// Scenarios in the comparison's page, from a static web server. A case is
// typed, its address read: the fragment holds the answers, no entry was
// added to the history, "Kopirovat odkaz" copies it, and the address opened
// in a new page replays it to the same screen and canvas. At every answer
// of a session (a refused price, the printer, the graph) the address of the
// first k answers shows the screen the typed keys show, to the end of the
// run. "Ulozit scenar" saves the file a native recording of the session
// writes (tests/fixtures/plowcost_session.scenario); that file changed by
// hand and opened with "Otvorit scenar" replays the changed run. A tampered
// address and a file that is no scenario give a notice and a fresh run. A
// student's link of a class set opens the student's case.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';
import {
  answers, answersOf, canvasColors, comparePixels, differences, fail, fragmentOf, main, reference, savedFile,
  serveFolder, shown, typeSession, withPage,
} from './page_session.mjs';

// A scenario file without its first line, which names the version.
const body = (text) => text.slice(text.indexOf('\n'));

// The key wait at which the answers after the first k are asked for.
const waitAfter = (lines, k) => lines.slice(0, k).reduce((sum, line) => sum + line.length + 1, 0);

// Until the page has started a run after `runs` and that run waits for the
// keyboard, or has ended.
async function replayed(page, runs) {
  await page
    .waitForFunction(
      (n) => agromachPage.runs > n && (agromachPage.waits >= 1 || !agromachPage.running()),
      { timeout: 10000 }, runs)
    .catch(() => fail('the page does not replay the scenario'));
}

function expectScreen(now, want, where) {
  if (now.text !== want.text) fail(`${where}: the screen text differs\n${differences(want.text, now.text)}`);
  if (want.row !== undefined && (now.row !== want.row || now.col !== want.col)) {
    fail(`${where}: the text cursor is at ${now.row},${now.col}, not ${want.row},${want.col}`);
  }
  if (want.mark !== undefined && now.mark !== want.mark) fail(`${where}: the cursor mark is ${now.mark}, not ${want.mark}`);
}

const noticeOf = (page) =>
  page.evaluate(() => (document.getElementById('notice').hidden ? null : document.getElementById('notice').textContent));

await main(async (opts) => {
  const session = answersOf(join(opts.fixtures, 'plowcost_session_answers.txt'));
  const recorded = readFileSync(join(opts.fixtures, 'plowcost_session.scenario'), 'latin1');
  const keys = answers(session);
  const graph = waitAfter(session, 8);
  const ref = reference(opts, 'plowcost', keys, [graph]);
  if (ref.end === null) fail('the reference session does not end');

  const downloads = mkdtempSync(join(tmpdir(), 'scenario-page-'));
  const server = await serveFolder(dirname(opts.page));
  const address = server.url + basename(opts.page);
  try {
    await withPage(opts, async (page) => {
      await page.browser().defaultBrowserContext().overridePermissions(server.url.slice(0, -1), [
        'clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
      const history = await page.evaluate(() => history.length);

      // Typed to the graph: the address holds the answers, the history
      // has no more entries, and the copied link is the address.
      await typeSession(opts, page, 'plowcost', answers(session.slice(0, 8)), { graph });
      const typedAddress = await page.evaluate(() => location.href);
      if (typedAddress !== `${address}#${fragmentOf(session.slice(0, 8))}`) {
        fail(`the address after 8 answers is ${typedAddress}`);
      }
      if ((await page.evaluate(() => history.length)) !== history) fail('the answers added entries to the history');
      await page.click('#copy-link');
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      if (copied !== typedAddress) fail(`"Kopirovat odkaz" copied ${copied}`);
      const typedScreen = await shown(page);
      const typedCanvas = await canvasColors(page);

      // The address in a new page: the same screen, the same canvas.
      const other = await page.browser().newPage();
      await other.setViewport({ width: 1400, height: 1100, deviceScaleFactor: 1 });
      await other.goto(typedAddress);
      await other.waitForFunction(() => window.agromachPage !== undefined);
      await other.evaluate(() => { window.keyLog = []; });
      await replayed(other, 0);
      const opened = await shown(other);
      expectScreen(opened, typedScreen, 'the shared address');
      comparePixels(typedCanvas, await canvasColors(other), 'the shared address, the graph');
      await other.close();

      // The address of the first k answers, for every k: the typed screen.
      for (let k = 0; k <= session.length; k++) {
        const where = `the address of ${k} answers`;
        const runs = await page.evaluate(() => agromachPage.runs);
        const fragment = k === 0 ? '' : fragmentOf(session.slice(0, k));
        await page.evaluate((f) => { location.hash = f; }, k === 0 ? '#' : `#${fragment}`);
        await replayed(page, runs);
        const now = await shown(page);
        if (k < session.length) {
          expectScreen(now, ref.waits[waitAfter(session, k)], where);
          if (k === 8) comparePixels(ref.pixels.get(graph), await canvasColors(page), `${where}, the graph`);
        } else {
          await page.waitForFunction(() => !document.getElementById('restart').hidden);
          expectScreen(now, ref.end, where);
        }
        const fragmentNow = await page.evaluate(() => location.hash.slice(1));
        if (fragmentNow !== fragment) fail(`${where}: the address holds ${fragmentNow} after the replay`);
      }

      // The whole session's scenario, saved: the native recording's lines.
      const saved = await savedFile(page, '#save-scenario', downloads, 'plowcost.scenario');
      if (!saved.startsWith('# scenario of plowcost ') || body(saved) !== body(recorded)) {
        fail(`the saved scenario is not the recording's:\n${saved}`);
      }

      // The file changed by hand and opened: the changed run, to its end.
      const changed = session.map((line) => (line === '800000' ? '900000' : line));
      const changedRef = reference(opts, 'plowcost', answers(changed), []);
      const input = await page.$('#scenario-file');
      const edited = join(downloads, 'changed.scenario');
      writeFile(edited, recorded.replace('\n800000\n', '\n900000\n'));
      let runs = await page.evaluate(() => agromachPage.runs);
      await input.uploadFile(edited);
      await replayed(page, runs);
      await page.waitForFunction(() => !document.getElementById('restart').hidden);
      expectScreen(await shown(page), changedRef.end, 'the changed file');
      if ((await noticeOf(page)) !== null) fail('a good file gave a notice');

      // A file that is no scenario: a notice, and a fresh run.
      const bad = join(downloads, 'bad.scenario');
      writeFile(bad, recorded.replace('# stlac', '# Cvi\u010denie'));
      runs = await page.evaluate(() => agromachPage.runs);
      await input.uploadFile(bad);
      await replayed(page, runs);
      expectScreen(await shown(page), ref.waits[0], 'after a bad file');
      const fileNotice = await noticeOf(page);
      if (!fileNotice?.startsWith('Subor bad.scenario sa neda otvorit (riadok 2): not plain ASCII')) {
        fail(`a bad file gives the notice ${fileNotice}`);
      }
    }, address);

    // A student's link from a class set's odkazy.txt (the fixtures that
    // class_set_test holds to what a set makes): the page replays the
    // student's scenario (its "Ulozit scenar" saves the same questions and
    // answers), waits where `--replay` of it waits, and keeps the link's
    // fragment as its own for the same answers.
    const link = readFileSync(join(opts.fixtures, 'class_set_odkazy.txt'), 'utf8')
      .split('\n').map((line) => line.split('\t')).find((fields) => fields[0] === '5013');
    const fragment = link[2].slice(link[2].indexOf('#'));
    const scenarioOf5013 = readFileSync(join(opts.fixtures, 'class_set_5013.scenario'), 'latin1');
    const student = scenarioOf5013.split('\n').slice(1, -1).filter((line) => !line.startsWith('#'));
    const studentRef = reference(opts, 'plowcost', answers(student), []);
    const handedOver = studentRef.waits[waitAfter(student, student.length)];
    if (handedOver === undefined) fail('the student\'s scenario ends the reference run');
    await withPage(opts, async (page) => {
      await replayed(page, 0);
      expectScreen(await shown(page), handedOver, 'the student\'s link');
      if ((await noticeOf(page)) !== null) fail('the student\'s link gave a notice');
      const saved = await savedFile(page, '#save-scenario', downloads, 'plowcost.scenario');
      if (body(saved) !== body(scenarioOf5013)) fail(`the student's link replays another case:\n${saved}`);
      const kept = await page.evaluate(() => location.hash);
      if (kept !== fragment) fail(`the student's link is left as ${kept}`);
    }, `${address}${fragment}`);

    // Tampered addresses: a notice, a fresh run, no fragment left.
    for (const [tampered, said] of [
      ['plowcost=,,,1,60%ZZ,', 'Odkaz sa neda precitat (odpoved 5): a percent sign'],
      ['obilniny=,,', 'Odkaz sa neda precitat: a scenario of obilniny, not of plowcost'],
      ['plowcost=,,1', 'Odkaz sa neda precitat (odpoved 3): the last answer has no comma'],
    ]) {
      await withPage(opts, async (page) => {
        await replayed(page, 0);
        expectScreen(await shown(page), ref.waits[0], `the address #${tampered}`);
        const notice = await noticeOf(page);
        if (!notice?.startsWith(said)) fail(`the address #${tampered} gives the notice ${notice}`);
        const left = await page.evaluate(() => location.hash);
        if (left !== '') fail(`the address #${tampered} is left as ${left}`);
      }, `${address}#${tampered}`);
    }
  } finally {
    await server.close();
    rmSync(downloads, { recursive: true, force: true });
  }
  console.log('scenarios in the page: ok');
});

function writeFile(path, text) {
  // The bytes as they are: a scenario file is bytes, some of them not ASCII.
  writeFileSync(path, Buffer.from(text, 'utf8'));
}
