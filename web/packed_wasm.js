// SPDX-License-Identifier: MIT
// The program's WebAssembly travels inside the page compressed (zlib's
// format) and in base64, in place of the marker below (one_file_page.py puts
// it there). The browser's own DecompressionStream unpacks it; a browser
// without one uses pako's inflate, which the page carries for it.
Module['instantiateWasm'] = (imports, receive) => {
  const text = atob('@AGROMACH_PACKED_WASM@');
  const packed = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) packed[i] = text.charCodeAt(i);
  const unpacked =
    typeof DecompressionStream === 'function'
      ? new Response(
          new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate')),
        ).arrayBuffer()
      : Promise.resolve().then(() => pako.inflate(packed));
  unpacked
    .then((wasm) => WebAssembly.instantiate(wasm, imports))
    .then((made) => receive(made.instance, made.module), abort);
  return {};
};
