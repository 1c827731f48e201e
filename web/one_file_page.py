#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Makes a linked page one file that fetches nothing.

    one_file_page.py PAGE.html INFLATE.js UNPACK.js

PAGE.html is what the link wrote beside PAGE.js (its script) and PAGE.wasm.
The WebAssembly goes into UNPACK.js compressed and in base64, in place of
its marker; in place of the link's script element go INFLATE.js (the
inflate of browsers without a DecompressionStream) as text that UNPACK.js
runs only where it is wanted, then UNPACK.js, then the page's script.
PAGE.js and PAGE.wasm are removed. A page that cannot be made is removed
too, so that the next build links it again.
"""
import base64
import os
import sys
import zlib

MARKER = '@AGROMACH_PACKED_WASM@'


def inline(script, attributes=''):
    if '</script' in script.lower():
        raise ValueError('a script holds "</script"')
    return '<script%s>\n%s\n</script>' % (attributes, script)


def one_file(page, inflate, unpack):
    stem = page[: -len('.html')]
    with open(page, encoding='utf-8') as f:
        html = f.read()
    with open(stem + '.js', encoding='utf-8') as f:
        script = f.read()
    with open(stem + '.wasm', 'rb') as f:
        wasm = f.read()
    with open(inflate, encoding='utf-8') as f:
        inflater = f.read()
    with open(unpack, encoding='utf-8') as f:
        unpacker = f.read()
    if unpacker.count(MARKER) != 1:
        raise ValueError('%s holds %d markers of the WebAssembly, not one' % (unpack, unpacker.count(MARKER)))
    packed = base64.b64encode(zlib.compress(wasm, 9)).decode('ascii')
    element = '<script async type="text/javascript" src="%s"></script>' % os.path.basename(stem + '.js')
    if html.count(element) != 1:
        raise ValueError('the page does not hold its script element once: %s' % element)
    html = html.replace(element, '\n'.join((
        inline(inflater.strip(), ' type="text/plain" id="agromach-inflate"'),
        inline(unpacker.replace(MARKER, packed)),
        inline(script))))
    with open(page + '.tmp', 'w', encoding='utf-8') as f:
        f.write(html)
    os.replace(page + '.tmp', page)
    os.remove(stem + '.js')
    os.remove(stem + '.wasm')


def main():
    page, inflate, unpack = sys.argv[1:]
    try:
        one_file(page, inflate, unpack)
    except (OSError, ValueError) as error:
        for made in (page, page + '.tmp'):
            if os.path.exists(made):
                os.remove(made)
        sys.exit('%s: %s' % (page, error))


if __name__ == '__main__':
    main()
