#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshots under Xvfb: the main window with a simulated
# ZM-21 and ZM-23 connected and a .cfg loaded whose settings differ from the
# factory ones in places (their captions bold), in Russian and in English,
# the help of a setting (Shift+F1) in both languages, and the terminal
# window after a read of the settings and a typed "ati0", and again, larger,
# with hex view and time stamps turned on from its context menu. The main
# window is worked from the keyboard (its mnemonics), so no click depends on
# where the layout puts a control. Needs a build (build/ or $ZM_BUILD_DIR)
# and xdotool and ImageMagick's import. Writes docs/zm21-window.png,
# docs/zm21-window-en.png, docs/zm23-window.png, docs/zm23-window-en.png,
# docs/zm21-help.png, docs/zm21-help-en.png, docs/terminal.png and
# docs/terminal-hex.png. The programs get private
# settings folders, so the user's own are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh xdotool x11-utils imagemagick
bin=$(realpath "${ZM_BUILD_DIR:-build}")
docs=$PWD/docs
work=$(mktemp -d)
display=:${ZM_SHOT_DISPLAY:-93}

pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Waits for a window with exactly this title and prints its id.
window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1) || true
    [[ -n $id ]] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "no window \"$1\"" >&2
  return 1
}

# Factory files with a few settings changed: what the window then marks.
"$bin/tools/cli/zmconf-cli" defaults --model ZM-21 | sed -e 's/^\*R0/*R2/' -e 's/^\*M0/*M1/' \
  -e 's/^\*T0/*T10/' -e 's/^\*A#000/*A#5#17#120/' >"$work/ZM-21.cfg"
"$bin/tools/cli/zmconf-cli" defaults --model ZM-23 | sed -e 's/^\*B2/*B3/' -e 's/^\*V0/*V1/' \
  -e 's/^\*G0/*G25/' -e 's/^A0 /A5:1 A17:0 A120:4 /' >"$work/ZM-23.cfg"

# Starts zmsim and zmconf (in language $2) on it with the changed file
# loaded; waits until the modem is identified.
start() {
  local model=$1 lang=$2 runtime=$work/$1-$2
  mkdir -m 700 "$runtime"
  rm -f "$work/$model.log" "$work/$model.port"
  XDG_RUNTIME_DIR=$runtime "$bin/tools/zmsim/zmsim" --model "$model" --log "$work/$model.log" \
    >"$work/$model.port" &
  pids+=($!)
  for _ in $(seq 50); do [[ -s $work/$model.port ]] && break; sleep 0.1; done
  XDG_RUNTIME_DIR=$runtime "$bin/src/app/zmconf" --lang "$lang" --port "$(head -n 1 "$work/$model.port")" \
    "$work/$model.cfg" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do grep -q "out .*$model" "$work/$model.log" 2>/dev/null && break; sleep 0.1; done
  sleep 1 # the reply block ends after the line has been quiet for 200 ms
}

stop_gui() {
  local n=${#pids[@]}
  kill "${pids[n - 1]}" "${pids[n - 2]}"
  wait "${pids[n - 1]}" "${pids[n - 2]}" 2>/dev/null || true
  unset 'pids[n-1]' 'pids[n-2]'
}

# The help of the focused setting (Shift+F1), taken from the screen with the
# window, since the help is a window of its own: Tab from the first control
# to the radio channel's speed.
help_shot() {
  local main=$1 out=$2 x y w h
  xdotool windowfocus --sync "$main"
  xdotool key Tab Tab
  sleep 0.3
  xdotool key shift+F1
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$main" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  x=$X y=$Y w=$WIDTH h=$HEIGHT
  import -window root -crop "${w}x$((h / 2 + 40))+${x}+${y}" "$out"
  xdotool key Escape
}

main_title="Конфигуратор модемов ТАРН серии ЗМ"
main_title_en="ZM Series Modem Configurator"

start ZM-21 ru
main=$(window "$main_title")
import -window "$main" "$docs/zm21-window.png"
help_shot "$main" "$docs/zm21-help.png"
# The terminal: Alt+Т opens it, Alt+Ч reads the settings; then a command is
# typed into its line (the terminal's own places, at Xvfb's default font).
# xdotool maps a Cyrillic key onto a spare key code as it sends it, and the
# program may see the new mapping only after the first press: pressed again
# until it takes.
for _ in $(seq 5); do
  xdotool windowfocus --sync "$main"
  xdotool key alt+Cyrillic_te
  sleep 0.5
  xdotool search --name '^Терминал$' >/dev/null 2>&1 && break
done
terminal=$(window "Терминал")
for _ in $(seq 5); do
  xdotool windowfocus --sync "$main"
  xdotool key alt+Cyrillic_che
  sleep 1
  grep -q 'in  ati4' "$work/ZM-21.log" && break
done
for _ in $(seq 50); do grep -q 'out .*OK' <(grep -A1 'in  ati4' "$work/ZM-21.log") && break; sleep 0.1; done
sleep 1
xdotool mousemove --window "$terminal" 110 279 click 1
sleep 0.3
xdotool type --delay 50 ati0
xdotool key Return
sleep 1.5
import -window "$terminal" "$docs/terminal.png"

# The same window, larger and emptied ("Очистить"), with hex view and time
# stamps ticked in the view's context menu (the menu opens where it is
# clicked; the two items are its third and fourth lines), then two commands.
xdotool windowmove "$terminal" 0 0
xdotool windowsize "$terminal" 640 240
sleep 0.5
xdotool mousemove --window "$terminal" 600 220 click 1
for item_y in 58 80; do
  xdotool mousemove --window "$terminal" 100 60 click 3
  sleep 0.5
  xdotool mousemove_relative 60 "$item_y" click 1
  sleep 0.5
done
xdotool mousemove --window "$terminal" 110 220 click 1
sleep 0.3
for command in ati4 ati0; do
  xdotool type --delay 50 "$command"
  xdotool key Return
  sleep 1.5
done
import -window "$terminal" "$docs/terminal-hex.png"
stop_gui

start ZM-23 ru
main=$(window "$main_title")
import -window "$main" "$docs/zm23-window.png"
stop_gui

for model in ZM-21 ZM-23; do
  start "$model" en
  main=$(window "$main_title_en")
  import -window "$main" "$docs/$(tr 'A-Z' 'a-z' <<<"${model/-/}")-window-en.png"
  [[ $model == ZM-21 ]] && help_shot "$main" "$docs/zm21-help-en.png"
  stop_gui
done

ls -l "$docs"/*.png
