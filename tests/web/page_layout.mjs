// SPDX-License-Identifier: MIT
// The page at the widths of phones, tablets and desktops, upright and on
// its side, and on a phone of three device pixels a pixel: it never scrolls
// sideways, the whole screen is in the window and fills it (checkPicture),
// a phone held upright with the screen's text too small is asked to be
// turned, and the canvas holds the model's pixels exactly at 640 x 480
// device pixels and above, the window's averaged picture below, where every
// character keeps strokes at least half as bright as on the canvas, also
// once typed keys have changed a few cells of it.
import { KnownDevices } from 'puppeteer-core';
import { canvasColors, checkPicture, fail, main, reference, withPage } from './page_session.mjs';

const sizes = [
  [320, 568], [568, 320], [375, 667], [667, 375], [768, 1024],
  [600, 800], [1024, 768], [1280, 800], [800, 1280], [1920, 1080], [1080, 1920],
];

async function canvasRgb(page) {
  const rgba = Buffer.from(await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  }), 'base64');
  const rgb = Buffer.alloc((rgba.length / 4) * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) rgba.copy(rgb, j, i, i + 3);
  return rgb;
}

// The pixels the window shows over the screen's box (a screenshot, decoded
// by the browser itself), as RGB.
async function shownPixels(page) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  const png = await page.screenshot({ encoding: 'base64', clip: box });
  return Buffer.from(await page.evaluate(async (data, w, h) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const scratch = document.createElement('canvas');
    scratch.width = w;
    scratch.height = h;
    const context = scratch.getContext('2d');
    context.drawImage(image, 0, 0);
    const rgba = context.getImageData(0, 0, w, h).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return btoa(text);
  }, png, box.width, box.height), 'base64');
}

// The EGA levels of the colour numbers, as the canvas shows them.
const brightest = [0, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa, 0x55, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff];

// Every character cell with lit pixels on the canvas has a picture pixel at
// least half as bright as its brightest canvas pixel (the brightest of red,
// green and blue), as a one-pixel line keeps in the window's scaling test.
function checkStrokes(colors, picture, width, height, where) {
  for (let row = 0; row < 25; row++) {
    for (let col = 0; col < 80; col++) {
      let want = 0;
      for (let y = row * 14; y < row * 14 + 14; y++) {
        for (let x = col * 8; x < col * 8 + 8; x++) want = Math.max(want, brightest[colors[y * 640 + x]]);
      }
      if (want === 0) continue;
      let got = 0;
      for (let y = Math.floor((row * 14 * height) / 350); y < Math.ceil(((row + 1) * 14 * height) / 350); y++) {
        for (let x = Math.floor((col * 8 * width) / 640); x < Math.ceil(((col + 1) * 8 * width) / 640); x++) {
          const i = (y * width + x) * 3;
          got = Math.max(got, picture[i], picture[i + 1], picture[i + 2]);
        }
      }
      if (got * 2 < want) fail(`${where}: the character at row ${row + 1}, column ${col + 1} fades to ${got} of ${want}`);
    }
  }
}

await main(async (opts) => {
  const title = reference(opts, 'obilniny', [], ['0']).pixels.get('0');
  // The page takes its new size at its next frame, the program paints
  // at its next key wait.
  const settled = async (page, where) => {
    for (let tries = 0; ; tries++) {
      await new Promise((resolve) => setTimeout(resolve, 50));
      const box = await checkPicture(page).catch((error) => {
        if (tries > 40) fail(`${where}: ${error.message}`);
        return null;
      });
      if (box !== null) return box;
    }
  };
  const check = async (page, where) => {
    const box = await settled(page, where);
    const layout = await page.evaluate(() => ({
      across: document.documentElement.scrollWidth,
      width: innerWidth,
      upright: innerHeight > innerWidth,
      turn: !document.getElementById('turn').hidden,
      css: document.getElementById('screen').getBoundingClientRect().width,
    }));
    if (layout.across > layout.width) fail(`${where}: the page is ${layout.across} pixels across, wider than the window`);
    const small = layout.upright && layout.css < 480;
    if (layout.turn !== small) fail(`${where}: the hint to turn the phone is ${layout.turn ? 'shown' : 'not shown'}`);
    if (box.width >= 640) {
      const got = await canvasColors(page);
      const differing = got.reduce((n, color, i) => n + (color !== title[i]), 0);
      if (differing > 0) fail(`${where}: ${differing} canvas pixels differ from the model's`);
      return box;
    }
    const size = `0@${box.width}x${box.height}`;
    const want = reference(opts, 'obilniny', [], [size]).pixels.get(size);
    const got = await canvasRgb(page);
    if (!got.equals(want)) fail(`${where}: the canvas is not the window's picture of ${box.width} x ${box.height}`);
    checkStrokes(title, got, box.width, box.height, where);
    return box;
  };

  await withPage(opts, async (page) => {
    await page.waitForFunction(() => agromachPage.waits > 0);
    for (const [width, height] of sizes) {
      await page.setViewport({ width, height, deviceScaleFactor: 1 });
      await check(page, `${width} x ${height}`);
    }
    // Keys typed below the canvas's size: the cells they change are painted
    // again, averaged with the unchanged ones around them.
    await page.setViewport({ width: 375, height: 667, deviceScaleFactor: 1 });
    const box = await check(page, '375 x 667');
    const keys = ['1', '2', '3', '4', 'Backspace', '5'];
    for (const key of keys) await page.keyboard.press(key);
    await page.waitForFunction((n) => agromachPage.waits === n, {}, keys.length + 1);
    const size = `${keys.length}@${box.width}x${box.height}`;
    const typed = reference(opts, 'obilniny', keys, [size]).pixels.get(size);
    if (!(await canvasRgb(page)).equals(typed)) fail('375 x 667: the canvas is not the window\'s picture after typing');
    // What the student sees over the screen while typing is the canvas
    // alone: nothing the page draws for the focus covers a cell of it.
    for (const [width, height] of [[375, 667], [320, 568]]) {
      await page.setViewport({ width, height, deviceScaleFactor: 1 });
      await settled(page, `${width} x ${height}`);
      if (!(await page.evaluate(() => document.activeElement.id === 'answer'))) fail(`${width} x ${height}: the screen lost the focus`);
      await page.evaluate(() => { document.getElementById('cursor-mark').style.visibility = 'hidden'; });
      const seen = await shownPixels(page);
      await page.evaluate(() => { document.getElementById('cursor-mark').style.visibility = ''; });
      const canvas = await canvasRgb(page);
      let covered = 0;
      for (let i = 0; i < canvas.length; i++) covered += Math.abs(canvas[i] - seen[i]) > 8;
      if (covered > 0) fail(`${width} x ${height}: ${covered} of the screen's colour values shown are not the canvas's while it has the focus`);
    }
    await page.emulate(KnownDevices['iPhone 13']);
    await check(page, 'iPhone 13');
  });
  // A page opened below the canvas's size paints its first picture, the
  // averaged one, on the blank canvas: only the rows that are not black.
  const phone = {
    userAgent: KnownDevices['iPhone SE'].userAgent,
    viewport: { width: 375, height: 667, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
  };
  await withPage(opts, async (page) => {
    await page.waitForFunction(() => agromachPage.waits > 0);
    await check(page, 'opened at 375 x 667');
  }, undefined, phone);
  console.log('the page at every size: ok');
});
