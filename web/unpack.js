// SPDX-License-Identifier: MIT
// What the page carries packed, compressed in zlib's format and in base64:
// the program's WebAssembly, in place of the marker below (one_file_page.py
// puts it there, and this script before the page's own), and the part that
// writes workbooks and reports (page.js). The browser's own
// DecompressionStream unpacks them; a browser without one uses pako's
// inflate, which the page carries for it as text (the script element
// agromach-inflate, of a type no browser runs) and runs when first wanted.
//
// The WebAssembly is unpacked and compiled as this script ends, before the
// page's script is even read: the stream's steps are promises, taken before
// the page goes on, and the compilation then runs in the background while
// the page's script is read and run; the page's start-up instantiates it
// (packed_wasm.js). The base64 is decoded by the browser where it can
// (Uint8Array.fromBase64, 30 times as fast as a loop over atob's text), and
// the stream is fed from the bytes themselves (a Blob's stream is read
// through the browser's own process). The steps are marked for the
// benchmarks (performance marks named agromach-...).
'use strict';

// The bytes packed in `encoded`.
function agromachUnpack(encoded) {
  let packed;
  if (Uint8Array.fromBase64) {
    packed = Uint8Array.fromBase64(encoded);
  } else {
    const text = atob(encoded);
    packed = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) packed[i] = text.charCodeAt(i);
  }
  if (typeof DecompressionStream !== 'function') {
    return Promise.resolve().then(() => {
      if (typeof pako === 'undefined') {
        const inflate = document.createElement('script');
        inflate.textContent = document.getElementById('agromach-inflate').textContent;
        document.head.append(inflate);
      }
      return pako.inflate(packed);
    });
  }
  const reader = new ReadableStream({
    start(stream) {
      stream.enqueue(packed);
      stream.close();
    },
  })
    .pipeThrough(new DecompressionStream('deflate'))
    .getReader();
  const chunks = [];
  const more = (read) => {
    if (!read.done) {
      chunks.push(read.value);
      return reader.read().then(more);
    }
    const bytes = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
    chunks.reduce((at, chunk) => (bytes.set(chunk, at), at + chunk.length), 0);
    return bytes;
  };
  return reader.read().then(more);
}

// The program's WebAssembly module, once compiled.
var agromachWasm = agromachUnpack('@AGROMACH_PACKED_WASM@').then((wasm) => {
  performance.mark('agromach-unpacked');
  return WebAssembly.compile(wasm);
});
