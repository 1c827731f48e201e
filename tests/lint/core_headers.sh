#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The terminal core builds for any target: its sources, and every project
# header they include, name only headers of the C++ standard library. Those
# have neither an extension nor a folder; <unistd.h>, <sys/ioctl.h>, <png.h>
# or <SDL.h> belong to a host or a library.
#
#   core_headers.sh TOP SOURCE...   (sources, and the headers they name, relative to TOP)
set -euo pipefail
dir=$1
shift
declare -A seen=()
queue=("$@")
bad=0
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  [ -z "${seen[$file]:-}" ] || continue
  seen[$file]=1
  while IFS= read -r line; do
    if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      queue+=("${BASH_REMATCH[1]}")
    elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
      header=${BASH_REMATCH[1]}
      if [[ $header == *[./]* ]]; then
        echo "$file includes <$header>, not a C++ standard header"
        bad=1
      fi
    fi
  done <"$dir/$file"
done
[ "$bad" = 0 ] || exit 1
echo "core headers: ${#seen[@]} files name only standard headers"
