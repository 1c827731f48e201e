// SPDX-License-Identifier: MIT
// The page's side of the web page presentation (web/web_page.h):
// the canvas and the cursor mark, the keys, the beep, the text mirror for
// screen readers, the printer panel and the control that starts the program
// again. The program calls the methods of `agromachPage`; the page's tests
// read its counters and timings.
//
// Keys are mapped as the window maps its keys: printable ASCII as typed, the
// editor's named keys by their keys, Ctrl+letter as a terminal would send
// it (Ctrl+C and Ctrl+Break end the run, Ctrl+T shows the key guide, Ctrl+H,
// I, J and M are Backspace, Tab, line feed and Enter). A character outside
// ASCII and any other Ctrl+letter are refused with a beep; the browser keeps
// those Ctrl+letters for its own use. Keys that produce nothing (function
// keys, Page Up, Shift alone) and the Alt and Meta combinations are the
// browser's. While a program runs, every key it takes is kept from the
// browser, so Backspace does not go back, Tab does not move the focus and,
// where the browser lets a page have it, Ctrl+T opens no tab.
'use strict';

var agromachPage = (function () {
  const width = 640;
  const height = 350;
  const cellWidth = 8;
  const cellHeight = 14;
  // The canvas fills a 4:3 picture, 640 x 480 at its own size.
  const pictureWidth = 640;
  const pictureHeight = 480;

  const $ = (id) => document.getElementById(id);
  const screen = $('screen');
  const canvas = $('canvas');
  const context = canvas.getContext('2d', { alpha: false });
  const mark = $('cursor-mark');
  const text = $('screen-text');
  const restart = $('restart');
  const printerPanel = $('printer');
  const printerText = $('printer-text');
  const save = $('printer-save');

  const codes = {};
  const keys = [];
  let waiting = null;
  let running = false;
  let restarting = null;
  let audio = null;
  let sounding = null;
  let lastKeyTime = null;
  let painted = false;
  const printed = [];
  let printerShown = 0;

  // The mark blinks as the window's does, shown for half the period, then
  // hidden: a timer flips its opacity twice a period, which the browser
  // composites without painting, where an animation of its visibility would
  // have it restyle the page at every frame while it waits for a key.
  const blinkHalfPeriod = 267;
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

  const page = {
    // How often the run in progress (or the last) has waited for a key, and
    // beeped.
    waits: 0,
    beeps: 0,
    running: () => running,
    // performance.now() at the frame that first showed the program's screen
    // (counted from the page's opening), and the time from each key event to
    // the frame that showed its effect.
    timings: { firstScreen: null, keyToFrame: [] },
    printedBytes: () => Uint8Array.from(printed),

    defineKey(name, code) {
      codes[name] = code;
    },

    startRun() {
      running = true;
      page.waits = 0;
      page.beeps = 0;
      keys.length = 0;
      restart.hidden = true;
      screen.focus();
    },

    endRun() {
      showPrinted();
      running = false;
      mark.hidden = true;
      blink(false);
    },

    waitForRestart() {
      restart.hidden = false;
      restart.focus();
      return new Promise((resolve) => {
        restarting = resolve;
      });
    },

    paint(rgba, w, h) {
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), w, h), 0, 0);
      if (!painted) {
        painted = true;
        requestAnimationFrame(() => (page.timings.firstScreen = performance.now()));
      }
      if (lastKeyTime !== null) {
        const since = lastKeyTime;
        lastKeyTime = null;
        requestAnimationFrame(() => page.timings.keyToFrame.push(performance.now() - since));
      }
    },

    showMark(visible, insert, row, col, rgb) {
      mark.hidden = !visible;
      // The blink starts over with every move, as in the window.
      blink(visible);
      if (!visible) return;
      const rows = insert ? cellHeight / 2 : 2;
      const style = mark.style;
      style.left = `${(100 * (col - 1) * cellWidth) / width}%`;
      style.top = `${(100 * (row * cellHeight - rows)) / height}%`;
      style.width = `${(100 * cellWidth) / width}%`;
      style.height = `${(100 * rows) / height}%`;
      style.background = `rgb(${rgb[0]}, ${rgb[1]}, ${rgb[2]})`;
    },

    showText(rows, row, col) {
      showPrinted();
      text.textContent = rows;
      text.dataset.row = String(row);
      text.dataset.col = String(col);
    },

    nextKey() {
      page.waits += 1;
      if (keys.length > 0) return Promise.resolve(keys.shift());
      return new Promise((resolve) => {
        waiting = resolve;
      });
    },

    async settleAndDiscardKeys(ms) {
      await new Promise((resolve) => setTimeout(resolve, ms));
      keys.length = 0;
    },

    beep() {
      page.beeps += 1;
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

  // The editor key of a key event, or null for a key the browser keeps.
  function editorKey(event) {
    const ctrl = event.ctrlKey && !event.altKey;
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
    const c = event.key.codePointAt(0);
    if (c >= 0x20 && c <= 0x7e) return codes.character | c;
    return codes.refused;
  }

  window.addEventListener(
    'keydown',
    (event) => {
      if (!running || event.isComposing) return;
      const key = editorKey(event);
      if (key === null || key === undefined) return;
      // A Ctrl+letter the editor refuses beeps but stays the browser's: a
      // page should not take Ctrl+R, Ctrl+W or Ctrl+L from its user.
      if (key !== codes.refused || !event.ctrlKey) event.preventDefault();
      lastKeyTime = event.timeStamp;
      if (waiting) {
        const resolve = waiting;
        waiting = null;
        resolve(key);
      } else {
        keys.push(key);
      }
    },
    true,
  );

  restart.addEventListener('click', () => {
    if (!restarting) return;
    const resolve = restarting;
    restarting = null;
    resolve();
  });

  save.addEventListener('click', () => {
    const file = new Blob([page.printedBytes()], { type: 'text/plain' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = `${document.body.dataset.program}-tlac.txt`;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  });

  // The picture at the largest whole multiple of 640 x 480 device pixels
  // that fits the window, at least 640 x 480.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const box = screen.parentElement;
    const padding = parseFloat(getComputedStyle(box).paddingLeft) + parseFloat(getComputedStyle(box).paddingRight);
    const room = (box.clientWidth - padding) * ratio;
    const tall = (window.innerHeight - 40) * ratio;
    const scale = Math.max(1, Math.floor(Math.min(room / pictureWidth, tall / pictureHeight)));
    screen.style.width = `${(pictureWidth * scale) / ratio}px`;
    screen.style.height = `${(pictureHeight * scale) / ratio}px`;
  }
  window.addEventListener('resize', fit);
  fit();

  window.agromachPage = page;
  return page;
})();
