#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The AppStream metainfo of the programs: appstreamcli finds nothing to say
# even when pedantic (offline: the screenshots' addresses are not fetched),
# each names a desktop entry of desktop/ and only screenshots of docs/, and
# its newest release is the version the programs say.
#
#   appstream.sh SOURCE_DIR VERSION METAINFO...
set -euo pipefail
source_dir=$1
version=$2
shift 2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
for metainfo in "$@"; do
  report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) ||
    fail "appstreamcli rejects $metainfo"
  # The one line of a clean validation, and nothing else.
  [ "$(grep -cv '^✔ Validation was successful' <<<"$report")" = 0 ] || fail "$metainfo: $report"
  desktop_id=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
  [ -f "$source_dir/desktop/$desktop_id" ] || fail "$metainfo launches $desktop_id, not in desktop/"
  images=$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$metainfo")
  [ -n "$images" ] || fail "$metainfo has no screenshot"
  for image in $images; do
    [ -f "$source_dir/docs/$(basename "$image")" ] || fail "$metainfo shows $image, not in docs/"
  done
  newest=$(grep -m1 -o '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
  [ "$newest" = "$version" ] || fail "$metainfo's newest release is $newest, the programs say $version"
done
[ "$failures" = 0 ] || exit 1
echo "AppStream metainfo: ok"
