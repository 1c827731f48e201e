// SPDX-License-Identifier: MIT
// The planner's page: the title and the walk-through with every key of the
// line editor, a complex, its table and its graph, the end of the run with
// the last screen kept, and a second run ended by Ctrl+C.
import {
  answer, answers, checkPicture, fail, main, restart, typeSession, walkThrough, withPage,
} from './page_session.mjs';

await main(async (opts) => {
  const plain = walkThrough(opts.fixtures);
  // Each edit gives the walk-through's own answer.
  const edits = [
    ['1000', ['1', '0', '0', 'Home', 'Control+ArrowRight', '0']],
    ['10', ['0', 'Home', 'Insert', '1']],
    ['0.8', ['.', '8', 'Home', 'Insert', '0', 'End', 'x', 'Backspace']],
    ['Y', ['N', 'Escape', 'Y']],
    // The pause under Wd: the key guide on row 25, a refused key, and
    // blanks typed by Tab and by Right at the end of the line.
    ['', ['Control+KeyT', 'Control+KeyA', 'Tab', 'ArrowRight']],
    ['125', ['1', '2', '5', '7', 'ArrowLeft', 'Delete']],
    ['10', ['1', '0', ' ', '5', '5', 'Control+ArrowLeft', 'Control+End', 'Backspace']],
    ['0.7', ['0', '7', 'Home', 'ArrowRight', 'Insert', '.']],
  ];
  const keys = answers(plain.slice(0, 5));
  edits.forEach(([line, typed], i) => {
    if (line !== plain[5 + i]) fail(`edit ${i} makes "${line}", the walk-through answers "${plain[5 + i]}"`);
    keys.push(...typed, 'Enter');
  });
  // The key guide off again at the first pause after step 3.
  keys.push('Control+KeyT', ...answer(plain[13]));
  keys.push(...answers(plain.slice(14)));
  // Combine 1, vehicle 1, straw set 1, distance 5, the pause above the table.
  keys.push(...answers(['1', '1', '1', '5', '']));
  const table = keys.length;
  keys.push(...answer('1'));
  const graph = keys.length;
  // The pause under the graph, no change, no restart: the run ends.
  keys.push(...answers(['', '0', '0']));

  await withPage(opts, async (page) => {
    await checkPicture(page);
    const run = await typeSession(opts, page, 'obilniny', keys, { title: 0, table, graph });
    if (run.end === null || run.end.status !== 0) fail('the first run does not end normally');

    // Started again: the title, then Ctrl+C at its pause and a key after the report.
    await restart(page);
    const stopped = await typeSession(opts, page, 'obilniny', ['Control+KeyC', 'x'], { title: 0 });
    if (stopped.end === null || stopped.end.status !== 1) fail('Ctrl+C does not end the run with the report');
    if (!stopped.end.text.includes('*Break*')) fail('the report after Ctrl+C shows no "*Break*"');
  });
  console.log('obilniny in the page: ok');
});
