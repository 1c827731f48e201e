// SPDX-License-Identifier: MIT
// The program's WebAssembly travels inside the page compressed (zlib's
// format) and in base64, in place of the marker below (one_file_page.py puts
// it there). The browser's own DecompressionStream unpacks it; a browser
// without one uses pako's inflate, which the page carries for it as text
// (the script element agromach-inflate, of a type no browser runs).
//
// On the way to the first screen every wait counts: the base64 is decoded
// by the browser where it can (Uint8Array.fromBase64, 30 times as fast as a
// loop over atob's text), the stream is fed from the bytes themselves (a
// Blob's stream is read through the browser's own process), and the
// WebAssembly, once unpacked, is compiled and instantiated at once, which
// takes less than a compilation in the background and the task that tells
// of it. A browser that will not compile on the page's thread compiles in
// the background. The steps are marked for the benchmarks.
Module['instantiateWasm'] = (imports, receive) => {
  const encoded = '@AGROMACH_PACKED_WASM@';
  let packed;
  if (Uint8Array.fromBase64) {
    packed = Uint8Array.fromBase64(encoded);
  } else {
    const text = atob(encoded);
    packed = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) packed[i] = text.charCodeAt(i);
  }
  performance.mark('agromach-decoded');
  // The program runs from its start to its first wait for a key. It is
  // started here rather than by the runtime (-sINVOKE_RUN=0), which would
  // end it once it waits: its main never returns (a run ends in the control
  // that starts the next), and ending a program that waits is an exception
  // thrown through every frame of the way there.
  const begin = (instance, module) => {
    receive(instance, module);
    try {
      Module['_main'](0, 0);
    } catch (error) {
      handleException(error);
    }
  };
  const start = (wasm) => {
    performance.mark('agromach-unpacked');
    let module;
    try {
      module = new WebAssembly.Module(wasm);
    } catch (error) {
      WebAssembly.instantiate(wasm, imports).then((made) => begin(made.instance, made.module), abort);
      return;
    }
    performance.mark('agromach-compiled');
    const instance = new WebAssembly.Instance(module, imports);
    performance.mark('agromach-instantiated');
    begin(instance, module);
  };
  let unpacked;
  if (typeof DecompressionStream === 'function') {
    const bytes = new ReadableStream({
      start(stream) {
        stream.enqueue(packed);
        stream.close();
      },
    });
    unpacked = new Response(bytes.pipeThrough(new DecompressionStream('deflate'))).arrayBuffer();
  } else {
    // The inflate travels as text, which costs no time to a browser that
    // never runs it.
    unpacked = Promise.resolve().then(() => {
      const inflate = document.createElement('script');
      inflate.textContent = document.getElementById('agromach-inflate').textContent;
      document.head.append(inflate);
      return pako.inflate(packed);
    });
  }
  unpacked.then(start, abort);
  return {};
};
