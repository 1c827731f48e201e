#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package of a build folder, as CI checks it (as root): made by
# CPack, clean for lintian (no error, no warning), installed with dpkg,
# `obilniny --version` and one tmux session of the installed plowcost, then
# removed again, also when a step before fails.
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
lintian --fail-on error,warning "$deb"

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
bash "$source_dir/tests/e2e/plowcost_tmux.sh" /usr/bin/plowcost
dpkg --purge agromach
trap - EXIT
! command -v plowcost >/dev/null || { echo "FAIL: plowcost is still there after removal" >&2; exit 1; }
echo "the package: ok"
