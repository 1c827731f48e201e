#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# A part of the page kept out of its start-up (documents.js bundled): the
# script compressed in zlib's format, as the page's WebAssembly is
# (one_file_page.py), and written as a string the page unpacks when the
# part is first wanted (page.js), the same bytes at every build.
#
#   pack_part.py BUNDLE NAME OUT
import base64
import sys
import zlib

bundle, name, out = sys.argv[1:]
with open(bundle, "rb") as f:
    packed = zlib.compress(f.read(), 9)
with open(out, "w", encoding="ascii") as f:
    f.write(f'var {name} = "{base64.b64encode(packed).decode("ascii")}";\n')
