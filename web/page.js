// SPDX-License-Identifier: MIT
// The page's side of the web page presentation (web/web_page.h): the canvas
// at the size the page gives it, the cursor mark, the screen's text over
// the canvas, the answer field, the keys and the touch buttons, the beep,
// the log for screen readers, the legend of a graph, the printer panel
// (leaving the page asks first while it holds lines not yet saved), the
// high-contrast setting and the control that starts the program again. The
// program calls the methods of `agromachPage`; the page's tests read its
// counters.
//
// The way to the program's first screen is marked for the benchmarks
// (performance marks named agromach-..., unpack.js and packed_wasm.js mark
// theirs).
//
// Keys typed while the screen has the focus go to the program, mapped as
// the window maps its keys: printable ASCII as typed, the editor's named
// keys by their keys, Ctrl+letter as a terminal would send it (Ctrl+C and
// Ctrl+Break end the run, Ctrl+T shows the key guide, Ctrl+H, I, J and M
// are Backspace, Tab, line feed and Enter). A character outside ASCII and
// any other Ctrl+letter are refused with a beep; the browser keeps those
// Ctrl+letters for its own use. Keys that produce nothing (function keys,
// Page Up, Shift alone) and the Alt and Meta combinations are the
// browser's, and so are the copy keys while text of the screen is selected
// and the paste keys, whose line is then typed character by character.
// Every key the program takes is kept from the browser, so Backspace does
// not go back, Tab does not move the focus and, where the browser lets a
// page have it, Ctrl+T opens no tab; Shift+Tab, which the editor does not
// use, leaves the screen for the page's next control.
//
// The screen's focus is the answer field, an input element over the row
// being edited, so that a tap on the screen opens a phone's on-screen
// keyboard and a screen reader reads the field as a text box named by the
// question. What such a keyboard or an input method types into it (input
// and composition events) is typed into the program, and the field then
// holds the line as the program shows it again. The touch buttons are the
// keys an on-screen keyboard lacks.
//
// The address carries the answers given so far in its fragment
// (scenario/address.h), put in place at every answer without a new entry in
// the browser's history; a page opened with one replays its answers, and so
// does a scenario file opened with "Otvorit scenar" or an address changed
// by hand: the run in progress ends and the program starts again with
// them. "Ulozit scenar" saves the run's answers as a scenario file, the
// same the programs write with --record; "Kopirovat odkaz" copies the
// address. A scenario that cannot be read is said in a short notice, and
// the program starts afresh.
'use strict';

performance.mark('agromach-script');

var agromachPage = (function () {
  const width = 640;
  const height = 350;
  const cellWidth = 8;
  const cellHeight = 14;
  // The canvas fills a 4:3 picture, 640 x 480 at its own size.
  const pictureWidth = 640;
  const pictureHeight = 480;
  // What the program is given instead of a key when the screen is to be
  // painted again, and when another scenario was opened (web_page.cpp).
  const repaint = -1;
  const anotherScenario = -2;
  // A scenario file of more than 1 MiB is none; a byte more tells it.
  const scenarioLimit = (1 << 20) + 1;

  const $ = (id) => document.getElementById(id);
  const screen = $('screen');
  const canvas = $('canvas');
  const context = canvas.getContext('2d', { alpha: false });
  const mark = $('cursor-mark');
  const text = $('screen-text');
  const answer = $('answer');
  const question = $('question');
  const log = $('log');
  const legend = $('legend');
  const graphValues = $('graph-values');
  const graphText = $('graph-text');
  const graphShown = $('graph-shown');
  const turn = $('turn');
  const keyButtons = [...$('keys').querySelectorAll('button')];
  const restart = $('restart');
  const contrastBox = $('contrast');
  const copyButton = $('copy-screen');
  const copied = $('copied');
  const printerPanel = $('printer');
  const printerText = $('printer-text');
  const save = $('printer-save');
  const notice = $('notice');
  const copyLink = $('copy-link');
  const saveScenario = $('save-scenario');
  const openScenario = $('open-scenario');
  const scenarioFile = $('scenario-file');
  const program = document.body.dataset.program;

  const codes = {};
  const keys = [];
  const palettes = [];
  let waiting = null;
  let titleBytes = new Uint8Array();
  let rewaiting = false;
  let repaintPending = false;
  let running = false;
  let restarting = null;
  let restartShown = false;
  let audio = null;
  let sounding = null;
  let painted = false;
  const printed = [];
  let printerShown = 0;
  // How much of the printout the user has saved.
  let printerSaved = 0;
  // The picture's size in device pixels where it is smaller than the canvas
  // (0 otherwise).
  let averaged = 0;
  // What the screen reader is told (screen_log.js); the mark as shown; the
  // key handed to the program since the last present was one the line
  // being edited took; where that line began; the rows that scrolled off in
  // the run; the line the answer field holds.
  let screenLog = agromachScreenLog.log();
  const shownMark = { visible: false, row: 1, col: 1 };
  let typed = false;
  let answerStart = null;
  let scrolls = 0;
  let line = { text: '', caret: 0 };
  let composing = false;
  let controlsShown = false;
  // The scenario the next run replays ({kind: 'address' or 'file', name,
  // bytes}), the one the run in progress took, whether a run is to end for
  // it, and what the run has answered: its scenario file and the address's
  // fragment.
  const ascii = (textOf) => Uint8Array.from(textOf, (c) => c.charCodeAt(0) & 0xff);
  let pending = location.hash.length > 1 ? { kind: 'address', bytes: ascii(location.hash.slice(1)) } : null;
  let taken = null;
  let restartAsked = false;
  let scenarioText = '';
  let shownFragment = location.hash.slice(1);

  // The setting kept from the last visit, before the program paints its
  // first screen in one palette or the other.
  performance.mark('agromach-storage');
  try {
    contrastBox.checked = localStorage.getItem('agromach-contrast') === 'high';
  } catch (error) {
    // A browser that keeps nothing has the standard palette.
    contrastBox.checked = false;
  }
  performance.mark('agromach-stored');

  // The mark blinks as the browser's own text caret does (half a second
  // shown, half a second hidden; the window blinks as a graphics card's
  // cursor, twice as fast): a timer flips its opacity, which the browser
  // composites without painting, where an animation of its visibility would
  // have it restyle the page at every frame while it waits for a key. Each
  // flip is a frame the browser makes, the most of what it does meanwhile.
  const blinkHalfPeriod = 500;
  let blinkTimer = null;
  const blink = (on) => {
    clearInterval(blinkTimer);
    blinkTimer = null;
    mark.style.opacity = '';
    if (!on) return;
    blinkTimer = setInterval(() => {
      mark.style.opacity = mark.style.opacity === '0' ? '' : '0';
    }, blinkHalfPeriod);
  };

  const percent = (part, whole) => `${(100 * part) / whole}%`;

  const page = {
    // How often the run in progress (or the last) has waited for a key, has
    // asked for a beep, and has sounded one (a run of refused keys rings
    // once); how many runs have started.
    waits: 0,
    beeps: 0,
    rings: 0,
    runs: 0,
    running: () => running,
    printedBytes: () => Uint8Array.from(printed),

    defineKey(name, code) {
      codes[name] = code;
    },

    // The red, green and blue of the 16 colours of a palette (0 the
    // standard one, 1 high contrast).
    definePalette(contrast, rgb) {
      palettes[contrast] = rgb;
      paintSwatches();
    },

    contrast: () => (contrastBox.checked ? 1 : 0),
    // Whether the canvas is as it came, opaque black, never painted.
    canvasBlank: () => !painted,
    // The whole picture was painted anew (in one piece or in bands), in
    // the size and palette the page had then: it takes in any change of
    // them before it.
    paintedWhole() {
      repaintPending = false;
    },
    pictureSize: () => averaged,

    startRun() {
      page.runs += 1;
      notice.hidden = true;
      screenLog = agromachScreenLog.log();
      scrolls = 0;
      typed = false;
      running = true;
      page.waits = 0;
      page.beeps = 0;
      page.rings = 0;
      keys.length = 0;
      restart.hidden = true;
      restartShown = false;
      for (const button of keyButtons) button.disabled = false;
      // Before the first frame the screen itself, whose keys are the
      // program's too: an input element given the focus holds that frame
      // back.
      (controlsShown ? answer : screen).focus({ preventScroll: true });
    },

    endRun() {
      showPrinted();
      running = false;
      mark.hidden = true;
      blink(false);
      for (const button of keyButtons) button.disabled = true;
    },

    // Resolves to 1 when the control is used, or to `repaint`.
    waitForRestart() {
      if (restartAsked) {
        restartAsked = false;
        return Promise.resolve(1);
      }
      if (repaintPending) {
        repaintPending = false;
        return Promise.resolve(repaint);
      }
      if (!restartShown) {
        restartShown = true;
        restart.hidden = false;
        restart.focus();
      }
      return new Promise((resolve) => {
        restarting = resolve;
      });
    },

    // The scenario for the run about to start: 0 none, 1 an address's
    // fragment, 2 a file; its bytes.
    scenarioKind() {
      taken = pending;
      pending = null;
      if (taken === null) return 0;
      return taken.kind === 'address' ? 1 : 2;
    },
    scenarioBytes: () => taken.bytes,
    titleBytes: () => titleBytes,

    refuseScenario(lineNumber, why) {
      const what = taken.kind === 'address' ? 'Odkaz sa neda precitat' : `Subor ${taken.name} sa neda otvorit`;
      const where = lineNumber > 0 ? ` (${taken.kind === 'address' ? 'odpoved' : 'riadok'} ${lineNumber})` : '';
      showNotice(`${what}${where}: ${why}. Program zacina odznova.`);
    },

    showScenario(textOfRun, fragment) {
      scenarioText = textOfRun;
      shownFragment = fragment;
      // An address that is already the run's stays (a run starts with none),
      // without asking the browser to record it again.
      const bare = location.hash === '' && !location.href.endsWith('#');
      if (fragment ? location.hash === `#${fragment}` : bare) return;
      history.replaceState(history.state, '', fragment ? `#${fragment}` : location.pathname + location.search);
    },

    // The picture's pixels x, y, w x h of a picture of wholeWidth x
    // wholeHeight.
    paint(rgba, x, y, w, h, wholeWidth, wholeHeight) {
      if (canvas.width !== wholeWidth || canvas.height !== wholeHeight) {
        canvas.width = wholeWidth;
        canvas.height = wholeHeight;
        // Smaller than the canvas the picture is the averaged one, shown
        // pixel for pixel.
        canvas.classList.toggle('averaged', wholeWidth !== width);
      }
      // Straight from the program's memory, which putImageData copies.
      const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
      context.putImageData(new ImageData(pixels, w, h), x, y);
      if (!painted) {
        painted = true;
        performance.mark('agromach-painted');
        requestAnimationFrame(() => setTimeout(showControls));
      }
    },

    showMark(visible, insert, row, col, rgb) {
      Object.assign(shownMark, { visible, row, col });
      mark.hidden = !visible;
      // The blink starts over with every move, as in the window.
      blink(visible);
      if (!visible) return;
      const rows = insert ? cellHeight / 2 : 2;
      const style = mark.style;
      style.left = percent((col - 1) * cellWidth, width);
      style.top = percent(row * cellHeight - rows, height);
      style.width = percent(cellWidth, width);
      style.height = percent(rows, height);
      style.background = `rgb(${rgb[0]}, ${rgb[1]}, ${rgb[2]})`;
    },

    // The screen's rows and the text cursor; `cleared`: the screen was
    // cleared since the last present.
    showText(rows, row, col, cleared) {
      showPrinted();
      const shown = rows.split('\n');
      showRows(shown);
      text.dataset.row = String(row);
      text.dataset.col = String(col);
      announce(screenLog.take(shown, cleared, typed));
      showAnswer(shown, row + 1, col + 1);
      typed = false;
    },

    // The graph on the screen, from the run's record (graph_text.h), or
    // none: its legend, which colour is which curve and what the red lines
    // mark, and its text alternative, the axes, the curves' values at the
    // labelled positions and the crossing.
    showGraph(data) {
      // (No destructuring here: this emscripten's minifier drops it.)
      const fields = data.split('\n').filter(Boolean).map((line) => line.split('\t'));
      const entries = [];
      const lines = [];
      if (fields.length > 0) {
        const axes = fields[0];
        const x = `${axes[1]} [${axes[2]}]`;
        const y = `${axes[3]} [${axes[4]}]`;
        lines.push(`${axes[0]}: ${x}, ${y}`);
        for (const item of fields.slice(1)) {
          if (item[0] === 'c') {
            entries.push(item.slice(1, 3));
            const at = [];
            for (let i = 3; i < item.length; i += 2) at.push(`${item[i]} ${item[i + 1] || 'bez bodu'}`);
            lines.push(`${item[2]}, ${y} pri ${axes[1]}: ${at.join(', ')}`);
          } else {
            // The programs draw the lines that mark the crossing in red.
            entries.push(['4', 'cervene ciary: priesecnik kriviek']);
            lines.push(`priesecnik: ${axes[1]} ${item[1]} [${axes[2]}], ${axes[3]} ${item[2]} [${axes[4]}]`);
          }
        }
      }
      legend.hidden = entries.length === 0;
      legend.replaceChildren(
        ...entries.map((entry) => {
          const item = document.createElement('div');
          const swatch = document.createElement('span');
          swatch.className = 'swatch';
          swatch.dataset.color = entry[0];
          item.append(swatch, entry[1]);
          return item;
        }),
      );
      paintSwatches();
      graphValues.hidden = lines.length === 0;
      // The canvas's description, and the same to be seen (a closed
      // details element's text describes nothing).
      graphText.textContent = lines.join('\n');
      graphShown.textContent = graphText.textContent;
      if (lines.length === 0) canvas.removeAttribute('aria-describedby');
      else canvas.setAttribute('aria-describedby', 'graph-text');
    },

    // Row 1 as it scrolls off, while the program prints.
    scrolledOff(row, cleared) {
      scrolls += 1;
      screenLog.scrolledOff(row, cleared);
    },

    // A key, or `repaint`.
    nextKey() {
      if (!rewaiting) page.waits += 1;
      rewaiting = false;
      if (restartAsked) {
        restartAsked = false;
        return Promise.resolve(anotherScenario);
      }
      if (repaintPending) {
        repaintPending = false;
        rewaiting = true;
        return Promise.resolve(repaint);
      }
      if (keys.length > 0) return Promise.resolve(handOver(keys.shift()));
      return new Promise((resolve) => {
        waiting = resolve;
      });
    },

    async settleAndDiscardKeys(ms) {
      await new Promise((resolve) => setTimeout(resolve, ms));
      keys.length = 0;
    },

    beep(sounds) {
      page.beeps += 1;
      if (!sounds) return;
      page.rings += 1;
      try {
        audio = audio || new AudioContext();
        if (audio.state === 'suspended') audio.resume();
        if (sounding) sounding.stop();
        const tone = audio.createOscillator();
        tone.type = 'square';
        tone.frequency.value = 880;
        const level = audio.createGain();
        level.gain.value = 0.1;
        tone.connect(level).connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.1);
        sounding = tone;
      } catch (error) {
        // A page without sound has no beep; the run goes on.
      }
    },

    // The bytes collect as they come, and show in the panel whenever the
    // screen is shown.
    printByte(byte) {
      printed.push(byte);
    },
  };

  function showPrinted() {
    if (printed.length === printerShown) return;
    printerShown = printed.length;
    printerPanel.hidden = false;
    printerText.textContent = new TextDecoder('latin1').decode(Uint8Array.from(printed));
    printerText.scrollTop = printerText.scrollHeight;
  }

  // The screen's rows in `screen-text`, a text node each (with its line
  // end, but the last), so that a key lays out again only the rows it
  // changed.
  const rowNodes = Array.from({ length: 25 }, () => document.createTextNode(''));
  text.replaceChildren(...rowNodes);
  function showRows(shown) {
    rowNodes.forEach((node, i) => {
      const row = i < rowNodes.length - 1 ? `${shown[i] ?? ''}\n` : shown[i] ?? '';
      if (node.data !== row) node.data = row;
    });
  }

  // The lines that appeared on the screen, one a line, for the log. Until
  // the first screen has been shown they wait, so that the frame that shows
  // it lays out no text (the log's text is laid out, if never seen).
  const untoldYet = [];
  function announce(lines) {
    if (!controlsShown) {
      untoldYet.push(...lines);
      return;
    }
    for (const said of lines) {
      const entry = document.createElement('div');
      entry.textContent = said;
      log.append(entry);
    }
    while (log.childElementCount > 200) log.firstElementChild.remove();
  }

  // The answer field over the row being edited from where editing began
  // (or at the text cursor while no line is edited), named by the question,
  // which stays while the line is edited.
  function showAnswer(shown, row, col) {
    const editing = shownMark.visible;
    if (editing && !typed) answerStart = { row: shownMark.row, col: shownMark.col, scrolls };
    if (editing) {
      row = answerStart.row - (scrolls - answerStart.scrolls);
      col = answerStart.col;
    }
    if (!(editing && typed)) question.textContent = agromachScreenLog.questionAt(shown, row, col) || 'Odpoved';
    line = editing
      ? agromachScreenLog.answerLine(shown, row, col, shownMark.row, shownMark.col)
      : { text: '', caret: 0 };
    if (!composing) showLine();
    const style = answer.style;
    style.left = percent(col - 1, 80);
    style.top = percent(Math.max(row, 1) - 1, 25);
    style.width = percent(81 - col, 80);
    style.height = percent(1, 25);
    if (answer.readOnly === editing) answer.readOnly = !editing;
  }

  // A key handed to the program: an editing key of the line being edited
  // echoes there.
  function handOver(key) {
    typed = shownMark.visible && key !== codes.enter && key !== codes.ctrl_c;
    return key;
  }

  function paintSwatches() {
    const rgb = palettes[page.contrast()];
    if (!rgb) return;
    for (const swatch of legend.querySelectorAll('.swatch')) {
      const c = Number(swatch.dataset.color) * 3;
      swatch.style.background = `rgb(${rgb[c]}, ${rgb[c + 1]}, ${rgb[c + 2]})`;
    }
  }

  // The field holds the line as the program shows it, the caret at the
  // edit position.
  function showLine() {
    // Each change of the focused field's text or caret has the browser lay
    // out the page and tell the input method: only what changed.
    if (answer.value !== line.text) answer.value = line.text;
    if (document.activeElement !== answer) return;
    if (answer.selectionStart !== line.caret || answer.selectionEnd !== line.caret) {
      answer.setSelectionRange(line.caret, line.caret);
    }
  }

  // A key for the program, from any of the page's ways of typing.
  function send(key) {
    if (!running || key === undefined) return;
    if (waiting) {
      const resolve = waiting;
      waiting = null;
      resolve(handOver(key));
    } else {
      keys.push(key);
    }
  }

  function paintAgain() {
    if (waiting) {
      const resolve = waiting;
      waiting = null;
      rewaiting = true;
      resolve(repaint);
    } else if (restarting) {
      const resolve = restarting;
      restarting = null;
      resolve(repaint);
    } else {
      repaintPending = true;
    }
  }

  const characterKey = (c) => {
    if (c === '\t') return codes.tab;
    const code = c.codePointAt(0);
    return code >= 0x20 && code <= 0x7e ? codes.character | code : codes.refused;
  };
  const typeText = (typed) => {
    for (const c of typed) send(characterKey(c));
  };

  const selectedText = () => {
    const selection = document.getSelection();
    return selection !== null && !selection.isCollapsed && selection.toString() !== '';
  };
  const ctrlOnly = (event) => event.ctrlKey && !event.altKey && !event.metaKey;

  // The editor key of a key event, or null for a key the browser keeps.
  function editorKey(event) {
    const ctrl = event.ctrlKey && !event.altKey;
    if (ctrlOnly(event) && (event.code === 'KeyC' || event.key === 'Insert') && selectedText()) {
      return null;
    }
    if (event.key === 'Copy' || event.key === 'Paste') return null;
    if ((ctrlOnly(event) && event.code === 'KeyV') || (event.shiftKey && event.key === 'Insert')) {
      return null;
    }
    const named = {
      Enter: 'enter',
      Backspace: 'backspace',
      Delete: 'del',
      ArrowLeft: ctrl ? 'ctrl_left' : 'left',
      ArrowRight: ctrl ? 'ctrl_right' : 'right',
      Home: 'home',
      End: ctrl ? 'ctrl_end' : 'end',
      Insert: 'insert',
      Escape: 'escape',
      Tab: 'tab',
    }[event.key];
    if (named && !event.metaKey) return codes[named];
    // Ctrl+Break.
    if ((event.key === 'Cancel' || event.key === 'Pause') && ctrl) return codes.ctrl_c;
    if (event.metaKey || (event.altKey && !event.ctrlKey)) return null;
    if (ctrl && /^Key[A-Z]$/.test(event.code)) {
      const control = { C: 'ctrl_c', T: 'ctrl_t', H: 'backspace', I: 'tab', J: 'line_feed', M: 'enter' };
      return codes[control[event.code[3]] || 'refused'];
    }
    const characters = [...event.key];
    if (characters.length !== 1 || event.ctrlKey !== event.altKey) return null;
    return characterKey(event.key);
  }

  screen.addEventListener('keydown', (event) => {
    // Keys an input method composes with are its own.
    if (!running || event.isComposing || event.keyCode === 229) return;
    if (event.key === 'Tab' && event.shiftKey && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      (keyButtons.find((button) => !button.disabled) || copyButton).focus();
      return;
    }
    const key = editorKey(event);
    if (key === null || key === undefined) return;
    // A Ctrl+letter the editor refuses beeps but stays the browser's: a
    // page should not take Ctrl+R, Ctrl+W or Ctrl+L from its user.
    if (key !== codes.refused || !event.ctrlKey) event.preventDefault();
    send(key);
  });

  // What an on-screen keyboard types without key events, and an input
  // method's composed text; the field then shows the program's line again.
  answer.addEventListener('compositionstart', () => {
    composing = true;
  });
  answer.addEventListener('compositionend', (event) => {
    composing = false;
    typeText(event.data || '');
    showLine();
  });
  answer.addEventListener('input', (event) => {
    if (composing || event.isComposing || event.inputType === 'insertCompositionText') return;
    const type = event.inputType;
    if (type === 'insertText' || type === 'insertReplacementText') {
      typeText(event.data || '');
    } else if (type === 'deleteContentBackward') {
      send(codes.backspace);
    } else if (type === 'deleteContentForward') {
      send(codes.del);
    } else if (type === 'insertLineBreak' || type === 'insertParagraph') {
      send(codes.enter);
    }
    showLine();
  });
  // A pasted text's first line, each character as if typed.
  screen.addEventListener('paste', (event) => {
    if (!running) return;
    event.preventDefault();
    const pasted = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    typeText(pasted.split(/\r\n|\r|\n/)[0]);
  });
  // A tap or click on the screen that selects nothing gives the answer
  // field the focus, which opens an on-screen keyboard.
  screen.addEventListener('click', () => {
    if (running && !selectedText()) answer.focus({ preventScroll: true });
  });

  for (const button of keyButtons) {
    // A touch button leaves the focus, and with it the on-screen keyboard,
    // in the answer field.
    button.addEventListener('mousedown', (event) => {
      if (document.activeElement === answer) event.preventDefault();
    });
    button.addEventListener('click', (event) => {
      const name = button.dataset.key;
      if (name === 'ctrl_c' && !confirm('Prerusit beh programu? (Ctrl+C)')) return;
      send(codes[name]);
    });
  }

  restart.addEventListener('click', () => {
    if (!restarting) return;
    const resolve = restarting;
    restarting = null;
    resolve(1);
  });

  contrastBox.addEventListener('change', () => {
    try {
      localStorage.setItem('agromach-contrast', contrastBox.checked ? 'high' : 'normal');
    } catch (error) {
      // A browser that keeps nothing has the setting for this page alone.
    }
    paintSwatches();
    paintAgain();
  });

  // Puts `copiedText` on the clipboard; whether it went there.
  async function copyToClipboard(copiedText, button) {
    try {
      await navigator.clipboard.writeText(copiedText);
      return true;
    } catch (error) {
      // Where the page may not write the clipboard itself (a page from the
      // disk in some browsers), the copy command does.
      const area = document.createElement('textarea');
      area.value = copiedText;
      area.className = 'visually-hidden';
      document.body.append(area);
      area.select();
      const done = document.execCommand('copy');
      area.remove();
      button.focus();
      return done;
    }
  }

  copyButton.addEventListener('click', async () => {
    const done = await copyToClipboard(`${text.textContent}\n`, copyButton);
    copied.textContent = done ? 'Obrazovka je skopirovana.' : 'Obrazovku sa nepodarilo skopirovat.';
  });

  copyLink.addEventListener('click', async () => {
    const done = await copyToClipboard(location.href, copyLink);
    copied.textContent = done ? 'Odkaz na tento beh je skopirovany.' : `Odkaz sa nepodarilo skopirovat: ${location.href}`;
  });

  function download(bytes, name, type = 'text/plain') {
    const file = new Blob([bytes], { type });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  save.addEventListener('click', () => {
    printerSaved = printed.length;
    download(page.printedBytes(), `${program}-tlac.txt`);
  });
  saveScenario.addEventListener('click', () => download(ascii(scenarioText), `${program}.scenario`));

  // "Ulozit tabulky" and "Tlacit spravu": the run's workbook and report,
  // laid out by the program (page_documents.h) and written by the page's
  // part that is decoded when either is first pressed (documents.js).
  let documentsPart = null;
  function documentsWriter() {
    if (documentsPart === null) {
      // Unpacked as the page's WebAssembly is (unpack.js).
      documentsPart = agromachUnpack(agromachDocumentsPart).then((bytes) =>
        new Function(`${new TextDecoder().decode(bytes)}; return agromachDocuments;`)(),
      );
    }
    return documentsPart;
  }
  // The layout of the run going on or of the last one (the title line the
  // title field's, its control characters blanks), null before any.
  function runDocuments() {
    titleBytes = new TextEncoder().encode($('report-title').value.replace(/[\x00-\x1f\x7f]/g, ' '));
    return JSON.parse(UTF8ToString(_page_documents()));
  }
  $('save-workbook').addEventListener('click', async () => {
    const layout = runDocuments();
    if (layout === null) return;
    const writer = await documentsWriter();
    download(writer.workbook(layout.book), `${program}.xlsx`,
             'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet');
  });
  $('print-report').addEventListener('click', async () => {
    const layout = runDocuments();
    if (layout === null) return;
    const writer = await documentsWriter();
    writer.printView(layout.report, $('report'));
    window.print();
  });

  function showNotice(message) {
    notice.textContent = message;
    notice.hidden = false;
  }

  // The run in progress ends (at its key wait, or while its last screen
  // waits for the restart), and the next replays `scenario`.
  function replay(scenario) {
    pending = scenario;
    if (waiting) {
      const resolve = waiting;
      waiting = null;
      resolve(anotherScenario);
    } else if (restarting) {
      const resolve = restarting;
      restarting = null;
      resolve(1);
    } else {
      restartAsked = true;
    }
  }

  // An address changed by hand (not by the page itself) is a scenario to
  // replay; one without a fragment, a fresh run.
  window.addEventListener('hashchange', () => {
    if (location.hash.slice(1) === shownFragment) return;
    replay({ kind: 'address', bytes: ascii(location.hash.slice(1)) });
  });

  openScenario.addEventListener('click', () => scenarioFile.click());
  scenarioFile.addEventListener('change', async () => {
    const file = scenarioFile.files[0];
    scenarioFile.value = '';
    if (!file) return;
    const bytes = new Uint8Array(await file.slice(0, scenarioLimit).arrayBuffer());
    replay({ kind: 'file', name: file.name, bytes });
  });

  // The printer panel is all there is of a printout: leaving the page (a
  // reload, a link, closing it) while it holds lines not yet saved asks
  // first, as a page with an unsaved form does.
  window.addEventListener('beforeunload', (event) => {
    if (printed.length === printerSaved) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // The picture at 4:3 as large as the window allows, the controls beside
  // it where that leaves it as large, else below it: a whole multiple of
  // 640 x 480 device pixels where one fills at least 7/8 of the room, any
  // size otherwise, but not below half the canvas's size (320 x 240, the
  // window's least), where a stroke of one pixel would fade. Smaller than
  // 640 x 480 the program paints the averaged picture at that size.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const box = screen.parentElement.parentElement;
    const style = getComputedStyle(box);
    const room = box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const tall = (window.innerHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom)) * ratio;
    const factor = (across) => {
      const f = Math.max(Math.min((across * ratio) / pictureWidth, tall / pictureHeight), 0.5);
      return f >= 1 && Math.floor(f) / f >= 0.875 ? Math.floor(f) : f;
    };
    const f = Math.max(factor(room), factor(room - 272));
    const w = Math.round(f) === f ? pictureWidth * f : Math.floor((pictureWidth * f) / 4) * 4;
    const h = (w * 3) / 4;
    screen.style.width = `${w / ratio}px`;
    screen.style.height = `${h / ratio}px`;
    if (controlsShown) fitText();
    turn.hidden = !(w / ratio < 480 && window.innerHeight > window.innerWidth);
    const size = w < pictureWidth ? (w << 16) | h : 0;
    if (size !== averaged) {
      averaged = size;
      paintAgain();
    }
  }
  // The screen's text over the canvas, a row a cell high and 80 characters
  // wide, so that a selection covers what it shows.
  function fitText() {
    const cell = screen.clientHeight / 25;
    context.font = `${cell * 0.8}px monospace`;
    const advance = context.measureText('M'.repeat(80)).width / 80;
    text.style.font = `${cell * 0.8}px/${cell}px monospace`;
    text.style.transform = `scaleX(${screen.clientWidth / 80 / advance})`;
  }
  // The page's controls, the screen's text and the answer field come once
  // the program's screen is there (or after a second, should it not come),
  // so that the first frame shows the screen as soon as it can; the answer
  // field takes the focus then.
  function showControls() {
    if (controlsShown) return;
    controlsShown = true;
    document.body.classList.add('ready');
    announce(untoldYet.splice(0));
    fitText();
    if (document.activeElement === screen) answer.focus({ preventScroll: true });
  }
  setTimeout(showControls, 1000);
  window.addEventListener('resize', fit);
  fit();

  window.agromachPage = page;
  return page;
})();

