#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the configurator. With no serial
# hardware (or with --sim) a simulated ZM-21 modem is started first and the
# configurator opens it; --no-sim starts the configurator alone.
# Further options go to zmsim (e.g. --model ZM-23). Stopping the configurator
# stops the simulator.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
bin=${ZM_BUILD_DIR:-build}

use_sim=auto
sim_args=()
for a in "$@"; do
  case "$a" in
    --no-sim) use_sim=no ;;
    --sim) use_sim=yes ;;
    *) sim_args+=("$a") ;;
  esac
done
if [[ $use_sim == auto ]]; then
  use_sim=yes
  for d in /sys/class/tty/*; do
    if [[ -e $d/device ]] && [[ $(basename "$d") == ttyUSB* || $(basename "$d") == ttyACM* ]]; then
      use_sim=no
    fi
  done
fi

run_gui() {
  if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "No display found: running under Xvfb (nothing will be visible)." >&2
    xvfb-run -a "$@"
  else
    "$@"
  fi
}

if [[ $use_sim == no ]]; then
  run_gui "$bin/src/app/zmconf"
  exit 0
fi

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/zmconf-runtime-$(id -u)}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fifo=$(mktemp -u) && mkfifo "$fifo"
"$bin/tools/zmsim/zmsim" --name zmsim-demo "${sim_args[@]}" >"$fifo" &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r port <"$fifo"
echo "Simulated modem on port $port"
run_gui "$bin/src/app/zmconf" --port "$port"
