#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The programs' own messages in the user's language: every error of the
# command line in English and in Slovak, with its hint and status; --help in
# Slovak; and the language chosen as gettext chooses it (LANGUAGE, then
# LC_ALL, LC_MESSAGES, LANG; never in the C locale), also from a Slovak
# locale that is not made on the machine, and from one that is.
#
#   messages.sh OBILNINY PLOWCOST WINDOW   (WINDOW: ON when built with the window)
#
# E2E_EMULATOR, where set, is the command a binary of a cross build runs
# under.
set -euo pipefail
obilniny=$1 plowcost=$2 window=$3
read -r -a emulator <<<"${E2E_EMULATOR:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# run LOCALE... -- PROGRAM ARG...: the program without a terminal or a
# desktop, in the locale given (variables of the form NAME=VALUE), its
# standard error in $work/err and its status in $status.
run() {
  local locale=()
  while [ "$1" != -- ]; do locale+=("$1"); shift; done
  shift
  status=0
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG -u DISPLAY -u WAYLAND_DISPLAY "${locale[@]}" \
    setsid -w "${emulator[@]}" "$@" </dev/null >"$work/out" 2>"$work/err" || status=$?
}

english=(LANG=C.UTF-8)
slovak=(LANG=C.UTF-8 LANGUAGE=sk)
if [ "$window" = ON ]; then
  no_window="no window could be opened: DISPLAY and WAYLAND_DISPLAY name no desktop that takes one"
  bez_okna="nepodarilo sa otvorit okno: DISPLAY ani WAYLAND_DISPLAY neurcuju pracovnu plochu, ktora by ho prijala"
else
  no_window="this build has no window presentation"
  bez_okna="tato zostava programu nevie bezat v okne"
fi
# name | program | arguments | status | English | Slovak; a usage error (status
# 2 but --window's) ends in the hint, which the table leaves out.
cases=(
  "unknown option|obilniny|--bogus|2|obilniny: unrecognized option '--bogus'|obilniny: neznama volba '--bogus'"
  "unknown short option|plowcost|-x|2|plowcost: invalid option -- 'x'|plowcost: neplatna volba -- 'x'"
  "operand|plowcost|table|2|plowcost: unexpected argument 'table'|plowcost: necakany argument 'table'"
  "argument of --help|obilniny|--help=all|2|obilniny: option '--help' doesn't allow an argument|obilniny: volba '--help' nepripusta argument"
  "--printer without DEST|plowcost|--printer|2|plowcost: option '--printer' requires an argument|plowcost: volba '--printer' vyzaduje argument"
  "--printer twice|plowcost|--printer a.txt --printer b.txt|2|plowcost: --printer is given twice|plowcost: --printer je zadana dvakrat"
  "--contrast without WHICH|obilniny|--contrast|2|obilniny: option '--contrast' requires an argument|obilniny: volba '--contrast' vyzaduje argument"
  "--contrast of another value|obilniny|--contrast low|2|obilniny: --contrast takes normal or high, not 'low'|obilniny: --contrast berie normal alebo high, nie 'low'"
  "--contrast twice|plowcost|--contrast high --contrast high|2|plowcost: --contrast is given twice|plowcost: --contrast je zadana dvakrat"
  "--terminal and --window|obilniny|--terminal --window|2|obilniny: --terminal and --window exclude each other|obilniny: --terminal a --window sa navzajom vylucuju"
  "--printer of obilniny|obilniny|--printer lp|2|obilniny: unrecognized option '--printer'|obilniny: neznama volba '--printer'"
  "--printer lp: without a queue|plowcost|--printer lp:|2|plowcost: --printer lp: names no queue|plowcost: --printer lp: neurcuje ziadny rad"
  "--printer naming the terminal|plowcost|--printer /dev/tty|2|plowcost: --printer /dev/tty: that is the terminal this program runs in; the printout would be written over its screen|plowcost: --printer /dev/tty: to je terminal, v ktorom tento program bezi; tlac by sa zapisala cez jeho obrazovku"
  "--class without --out|plowcost|--class trieda.txt|2|plowcost: --class needs --out, the folder of the set|plowcost: --class potrebuje --out, priecinok sady"
  "--out without --class|obilniny|--out cvicenie3|2|obilniny: --out is given without --class|obilniny: --out je zadana bez --class"
  "--class with --replay|obilniny|--class trieda.txt --out x --replay a|2|obilniny: --class and --replay exclude each other|obilniny: --class a --replay sa navzajom vylucuju"
  "--window without a desktop|plowcost|--window|2|plowcost: --window: $no_window|plowcost: --window: $bez_okna"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name program arguments want_status in_english in_slovak <<<"$row"
  read -r -a args <<<"$arguments"
  binary=$obilniny
  [ "$program" = plowcost ] && binary=$plowcost
  for language in english slovak; do
    if [ "$language" = english ]; then
      run "${english[@]}" -- "$binary" "${args[@]}"
      want=$in_english hint="Try '$program --help' for more information."
    else
      run "${slovak[@]}" -- "$binary" "${args[@]}"
      want=$in_slovak hint="Viac informacii ukaze '$program --help'."
    fi
    [[ $name == --window* ]] || want+=$'\n'$hint
    [ "$status" = "$want_status" ] || fail "$name in $language: status $status, not $want_status"
    [ "$(cat "$work/err")" = "$want" ] || fail "$name in $language: $(cat "$work/err")"
  done
done

# --help in Slovak, naming every option and key the English one names.
for program in obilniny plowcost; do
  binary=$obilniny
  [ "$program" = plowcost ] && binary=$plowcost
  run "${slovak[@]}" -- "$binary" --help
  [ "$status" = 0 ] || fail "$program --help in Slovak: status $status"
  [ "$(head -n 1 "$work/out")" = "Pouzitie: $program [VOLBA]..." ] ||
    fail "$program --help in Slovak begins: $(head -n 1 "$work/out")"
  cp "$work/out" "$work/help.sk"
  run "${english[@]}" -- "$binary" --help
  for word in $(grep -o -- '--[a-z]\+\|Ctrl+[A-Z]\|Alt+Enter\|F11' "$work/out" | sort -u); do
    grep -qF -- "$word" "$work/help.sk" || fail "$program --help in Slovak does not name $word"
  done
  cmp -s "$work/out" "$work/help.sk" && fail "$program --help is the same in both languages"
done

# The language as the locale chooses it, the command line's error standing
# for every message.
slovak_error="obilniny: neznama volba '--bogus'"
english_error="obilniny: unrecognized option '--bogus'"
# LOCALE... | the language of the messages
choices=(
  "LANG=C.UTF-8 LANGUAGE=sk|$slovak_error"
  "LANG=C.UTF-8 LANGUAGE=de:sk|$slovak_error"
  "LANG=C.UTF-8 LANGUAGE=de|$english_error"
  "LANG=sk_SK.UTF-8|$slovak_error"
  "LANG=C.UTF-8 LC_MESSAGES=sk_SK.UTF-8|$slovak_error"
  "LANG=sk_SK.UTF-8 LC_ALL=C|$english_error"
  "LC_ALL=C LANGUAGE=sk|$english_error"
  "LANGUAGE=sk|$english_error"
)
# A Slovak locale made for the test, as a Slovak desktop has it.
if [ -f /usr/share/i18n/locales/sk_SK ] && command -v localedef >/dev/null; then
  mkdir -p "$work/locales"
  localedef -i sk_SK -f UTF-8 "$work/locales/sk_SK.UTF-8" 2>/dev/null || true
fi
if [ -d "$work/locales/sk_SK.UTF-8" ]; then
  choices+=("LOCPATH=$work/locales LANG=sk_SK.UTF-8|$slovak_error")
else
  fail "no Slovak locale could be made (apt-get install locales)"
fi
for row in "${choices[@]}"; do
  IFS='|' read -r locale want <<<"$row"
  read -r -a variables <<<"$locale"
  run "${variables[@]}" -- "$obilniny" --bogus
  [ "$(head -n 1 "$work/err")" = "$want" ] || fail "under $locale: $(head -n 1 "$work/err")"
done

[ "$failures" = 0 ] || exit 1
echo "messages: ok"
