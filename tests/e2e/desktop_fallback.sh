#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where the environment names a desktop that is not there (a DISPLAY left
# over in tmux, a broken X forwarding, a Wayland socket gone) or asks SDL for
# a driver that shows nobody a window, the program runs in the terminal at
# once and says why in one line on standard error; with nothing named it
# says nothing; where nothing is named or nothing answers it never loads SDL; SDL_VIDEODRIVER=x11 on a desktop that is there opens the
# window; --window where no window opens is refused with status 2.
#
#   desktop_fallback.sh OBILNINY
source "$(dirname "$0")/tmux_lib.sh"
source "$(dirname "$0")/xvfb_lib.sh"
here=$(dirname "$0")
binary=$1
work=$(mktemp -d)
xvfb_pid=""
stop() {
  cleanup
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap stop EXIT

start_xvfb "$work" 1024x768x24 || fail "Xvfb did not start"
live=$xvfb_display
windows() { DISPLAY=$live xdotool search --name '^obilniny' 2>/dev/null || true; }
# A display number that no server holds.
missing=""
for ((n = 90; n < 200; n++)); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    missing=":$n"
    break
  fi
done
[ -n "$missing" ] || fail "no free display number"

start_shell 130 40
# The pane with the lines that scrolled off it.
history() { tmx capture-pane -p -S -100 -t e2e; }

# NAME | ENVIRONMENT | ARGUMENTS | OUTCOME | THE LINE ON STANDARD ERROR
# OUTCOME: terminal (the title in the terminal), window, or refused (--window
# with status 2).
cases=(
  "nothing named|-u DISPLAY -u WAYLAND_DISPLAY||terminal|"
  "DISPLAY names no X server|-u WAYLAND_DISPLAY DISPLAY=$missing||terminal|obilniny: DISPLAY=$missing: no X server answers; running in the terminal"
  "WAYLAND_DISPLAY names no socket|-u DISPLAY WAYLAND_DISPLAY=agromach-none XDG_RUNTIME_DIR=$work||terminal|obilniny: WAYLAND_DISPLAY=agromach-none: no Wayland compositor answers; running in the terminal"
  "SDL_VIDEODRIVER asks for offscreen|-u WAYLAND_DISPLAY DISPLAY=$live SDL_VIDEODRIVER=offscreen||terminal|obilniny: SDL_VIDEODRIVER=offscreen names no driver that shows a window (x11, wayland); running in the terminal"
  "SDL_VIDEODRIVER asks for dummy|-u WAYLAND_DISPLAY DISPLAY=$live SDL_VIDEODRIVER=dummy||terminal|obilniny: SDL_VIDEODRIVER=dummy names no driver that shows a window (x11, wayland); running in the terminal"
  "SDL_VIDEODRIVER asks for x11|-u WAYLAND_DISPLAY DISPLAY=$live SDL_VIDEODRIVER=x11||window|"
  "--window where DISPLAY names no X server|-u WAYLAND_DISPLAY DISPLAY=$missing|--window|refused|obilniny: --window: no window could be opened: DISPLAY=$missing: no X server answers"
)

for row in "${cases[@]}"; do
  IFS='|' read -r name environment arguments outcome note <<<"$row"
  tmx send-keys -t e2e clear Enter
  sleep 0.2
  tmx clear-history -t e2e
  screens_of obilniny
  tmx send-keys -t e2e "env $environment $binary $arguments; echo DONE-\$?" Enter
  case "$outcome" in
    terminal)
      # At once: a second is far more than a start in the terminal takes.
      expect_screen obilniny.title 3
      [ "$(pane_flag alternate_on)" = 1 ] || fail "$name: not on the terminal's alternate screen"
      [ -z "$(windows)" ] || fail "$name: a window opened"
      # Nothing named, or nothing answers where it is named: SDL is never
      # loaded (SDL_VIDEODRIVER's drivers are SDL's to refuse).
      if [[ "$name" != SDL_VIDEODRIVER* ]]; then
        # The program is the pane's shell's child (env runs it in its place).
        pid=$(pgrep -P "$(pane_flag pane_pid)" | head -n 1)
        [ -n "$pid" ] || fail "$name: no program process"
        if grep -q libSDL2 "/proc/$pid/maps"; then fail "$name: SDL was loaded"; fi
      fi
      break_run
      ;;
    window)
      await_window
      [ -n "$window" ] || fail "$name: no window opened; the program said: $(history | grep '^obilniny: ' || true)"
      [ "$(pane_flag alternate_on)" = 0 ] || fail "$name: the terminal was taken too"
      DISPLAY=$live python3 "$here/close_window.py" "$window"
      wait_for "DONE-0"
      ;;
    refused)
      wait_for "DONE-2"
      ;;
  esac
  said=$(history | grep '^obilniny: ' || true)
  [ "$said" = "$note" ] || fail "$name: standard error said '$said', not '$note'"
done
echo "desktop fallback: ok"
