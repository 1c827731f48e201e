#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The messages of the sources against their translations. Every message
# the sources mark (translated("...") or to_translate("...") in a C++ file
# outside tests/, fuzz/ and bench/) is looked up in each po/LANGUAGE.po.
#
#   po/update.sh           adds each new message to every .po, untranslated,
#                          and drops the messages the sources no longer have
#   po/update.sh --check   changes nothing; fails naming each message that a
#                          .po does not translate, or translates but the
#                          sources no longer have, and each text said on
#                          standard error by the host's layers unmarked
set -euo pipefail
po_dir=$(realpath "$(dirname "$0")")
cd "$po_dir/.."
check=${1:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
find . \( -path ./tests -o -path ./fuzz -o -path ./bench -o -path './build*' -o -name node_modules \
  -o -path ./.git \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | LC_ALL=C sort >"$work/sources"
xgettext --language=C++ --from-code=UTF-8 --keyword=translated --keyword=to_translate \
  --package-name=agromach --no-location --files-from="$work/sources" -o "$work/agromach.pot"
failures=0
if [ "$check" = --check ]; then
  # A message said on standard error outside the programs' screens (the
  # layers of the host, not the core or the programs' libraries, whose texts
  # are the screens) is marked for translation: a text written there in a
  # call of say() or to stderr without translated() is a message no
  # language has.
  layers=$(find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' ! -name 'build*' \
    ! -name core ! -name scripted ! -name obilniny ! -name plowcost ! -name tests ! -name fuzz \
    ! -name bench ! -name tools ! -name examples ! -name web | LC_ALL=C sort)
  unmarked=$(grep -rnE '(^|[^a-z_])say\(|stderr' --include='*.cpp' --include='*.h' $layers |
    grep '"[A-Za-z]' | grep -v 'translated(\|to_translate(' || true)
  if [ -n "$unmarked" ]; then
    echo "FAIL: messages not marked for translation (translated(\"...\"), HACKING.md):" >&2
    echo "$unmarked" >&2
    failures=$((failures + 1))
  fi
fi
for po in "$po_dir"/*.po; do
  merged=$work/$(basename "$po")
  msgmerge --quiet --no-fuzzy-matching --no-location "$po" "$work/agromach.pot" -o "$merged"
  if [ "$check" = --check ]; then
    # Untranslated or fuzzy: each is a message the language does not have.
    wanting=$(msgattrib --untranslated --no-obsolete "$merged"; msgattrib --only-fuzzy --no-obsolete "$merged")
    if grep -q '^msgid' <<<"$wanting"; then
      echo "FAIL: $(basename "$po") does not translate these messages of the sources:" >&2
      echo "$wanting" >&2
      failures=$((failures + 1))
    fi
    stale=$(msgattrib --only-obsolete "$merged")
    if grep -q '^#~ msgid' <<<"$stale"; then
      echo "FAIL: $(basename "$po") translates messages the sources no longer have:" >&2
      echo "$stale" >&2
      failures=$((failures + 1))
    fi
    msgfmt --check -o /dev/null "$po"
    # The messages are plain ASCII, as the programs' screens are.
    if LC_ALL=C grep -n '[^ -~]' "$po" >&2; then
      echo "FAIL: $(basename "$po") holds more than plain ASCII (the lines above)" >&2
      failures=$((failures + 1))
    fi
  else
    msgattrib --no-obsolete "$merged" -o "$po"
  fi
done
[ "$failures" = 0 ] || exit 1
[ "$check" = --check ] && echo "translations: ok" || true
