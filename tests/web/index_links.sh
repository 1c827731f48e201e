#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web build's index: every page it links to is a file beside it, so that
# each link works from the disk as from a web server, and the teacher's
# guides are whole pages of their Markdown (their tables and code blocks).
#
#   index_links.sh BUILD_DIR
set -euo pipefail
cd "$1"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
links=$(grep -o 'href="[^"]*"' index.html | sed 's/^href="//; s/"$//' | grep -v '^data:')
[ -n "$links" ] || fail "index.html links to nothing"
for link in $links; do
  case $link in
    *:*) fail "index.html links outside the folder: $link" ;;
    *) [ -s "$link" ] || fail "index.html links to $link, which is not beside it" ;;
  esac
done
for guide in guide.html sprievodca.html; do
  grep -qF "$guide" <<<"$links" || fail "index.html does not link to $guide"
  [ -s "$guide" ] || continue
  for element in '<h1>' '<table>' '<pre><code>' '</html>'; do
    grep -qF "$element" "$guide" || fail "$guide has no $element"
  done
done
[ "$failures" = 0 ] || exit 1
echo "index links: ok"
