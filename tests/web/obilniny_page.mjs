// SPDX-License-Identifier: MIT
// The planner's page: the title and the walk-through with every key of the
// line editor, a complex, its table and its graph with its legend and text
// alternative, the end of the run with the last screen kept, and a second
// run ended by Ctrl+C.
import {
  answer, answers, checkPicture, fail, graphShown, main, restart, tableRows, typeSession, walkThrough,
  withPage,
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
    // The graph's legend and text alternative, from the run's record: the
    // unit costs for 1 to 15 combines are the table's last column, the
    // curve named by the machines and the distance the graph's legend shows.
    const at = {
      [graph]: async (p, where, ref) => {
        const legend = (name) => ref.waits[graph].text.match(new RegExp(`${name} *(.*)`))[1];
        const curve = `${legend('obilny kombajn:')}, ${legend('doprava zrna:')}, ${legend('zber slamy:')}, J=5`;
        const costs = tableRows(ref.waits[table].text).map((cells) => `${cells[0]} ${cells[4]}`);
        const want = [`Graf ${legend('obilny kombajn:')} J=5: pocet obilnych kombajnov n [ks], jednotkove naklady [Sk/ha]`,
          `${curve}, jednotkove naklady [Sk/ha] pri pocet obilnych kombajnov n: ${costs.join(', ')}`];
        const shown = await graphShown(p);
        if (costs.length !== 15) fail(`${where}: the table shows ${costs.length} rows`);
        if (shown.lines.join('\n') !== want.join('\n')) {
          fail(`${where}: the graph's text alternative is\n${shown.lines.join('\n')}\nnot\n${want.join('\n')}`);
        }
        if (JSON.stringify(shown.legend) !== JSON.stringify([['rgb(0, 170, 0)', curve]])) {
          fail(`${where}: the legend is ${JSON.stringify(shown.legend)}`);
        }
      },
    };
    const run = await typeSession(opts, page, 'obilniny', keys, { title: 0, table, graph }, { at });
    if (run.end === null || run.end.status !== 0) fail('the first run does not end normally');

    // Started again: the title, then Ctrl+C at its pause and a key after the report.
    await restart(page);
    const stopped = await typeSession(opts, page, 'obilniny', ['Control+KeyC', 'x'], { title: 0 });
    if (stopped.end === null || stopped.end.status !== 1) fail('Ctrl+C does not end the run with the report');
    if (!stopped.end.text.includes('*Break*')) fail('the report after Ctrl+C shows no "*Break*"');
  });
  console.log('obilniny in the page: ok');
});
