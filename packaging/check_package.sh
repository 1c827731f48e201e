#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package of a build folder, as CI checks it (as root): made by
# CPack, clean for lintian (it says nothing: no error, no warning), holding
# the programs for its architecture and what goes with them; then, where
# the package is of this machine's architecture, installed with dpkg,
# `obilniny --version`, a message in Slovak and one tmux session of the
# installed plowcost, and removed again, also when a step before fails. A cross build's package
# (arm64 from the aarch64 preset) is made and checked, not installed.
#
#   packaging/check_package.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/..")
out=$build/package
rm -rf "$out"
cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake"
deb=$(ls "$out"/agromach_*.deb)
echo "== lintian $deb"
report=$(lintian --allow-root --fail-on error,warning "$deb" 2>&1) || { echo "$report" >&2; exit 1; }
[ -z "$report" ] || { echo "FAIL: lintian on $deb: $report" >&2; exit 1; }

# What the package holds: both programs built for its architecture, their
# manual pages, desktop entries and metainfo, the teacher's guides, the
# Slovak messages.
architecture=$(dpkg-deb -f "$deb" Architecture)
contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for path in ./usr/bin/obilniny ./usr/bin/plowcost ./usr/share/man/man1/obilniny.1.gz \
  ./usr/share/man/man1/plowcost.1.gz ./usr/share/applications/obilniny.desktop \
  ./usr/share/applications/plowcost.desktop ./usr/share/doc/agromach/guide.md \
  ./usr/share/doc/agromach/sprievodca.md ./usr/share/locale/sk/LC_MESSAGES/agromach.mo; do
  grep -qxF -- "$path" <<<"$contents" || { echo "FAIL: $deb holds no $path" >&2; exit 1; }
done
[ "$(grep -c '^\./usr/share/metainfo/.*\.metainfo\.xml$' <<<"$contents")" = 2 ] || {
  echo "FAIL: $deb holds not both programs' metainfo" >&2
  exit 1
}
unpacked=$out/unpacked
dpkg-deb -x "$deb" "$unpacked"
machine=$(file -b "$unpacked/usr/bin/obilniny")
case $architecture in
  amd64) [[ $machine == *x86-64* ]] ;;
  arm64) [[ $machine == *aarch64* ]] ;;
  *) false ;;
esac || { echo "FAIL: the $architecture package's obilniny is $machine" >&2; exit 1; }
if [ "$architecture" != "$(dpkg --print-architecture)" ]; then
  echo "the $architecture package: ok (made and checked; not installed on $(dpkg --print-architecture))"
  exit 0
fi

if dpkg-query -W -f='${Status}' agromach 2>/dev/null | grep -q "install ok installed"; then
  echo "agromach is installed on this machine already: not touched" >&2
  exit 1
fi
trap 'dpkg --purge agromach >/dev/null' EXIT
dpkg -i "$deb"
version=$(/usr/bin/obilniny --version)
[ "$version" = "obilniny (agromach) $(dpkg-deb -f "$deb" Version)" ] || {
  echo "FAIL: the installed obilniny says: $version" >&2
  exit 1
}
man -w obilniny plowcost >/dev/null
# The installed programs find their translations.
slovak=$(env -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 LANGUAGE=sk /usr/bin/obilniny --bogus 2>&1 | head -n 1) || true
[ "$slovak" = "obilniny: neznama volba '--bogus'" ] || {
  echo "FAIL: the installed obilniny says in Slovak: $slovak" >&2
  exit 1
}
# The installed program in tmux, compared with the scripted run of the
# build's own expected_screen.
E2E_EXPECTED_SCREEN=$build/tests/expected_screen \
  bash "$source_dir/tests/e2e/plowcost_tmux.sh" /usr/bin/plowcost
dpkg --purge agromach
trap - EXIT
! command -v plowcost >/dev/null || { echo "FAIL: plowcost is still there after removal" >&2; exit 1; }
echo "the package: ok"
