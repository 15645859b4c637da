#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and running needs, builds the configurator and the
# simulator (nothing else: the test script builds the rest into the same
# folder later), and starts the configurator. With no serial hardware (or with
# --sim) a simulated ZM-21 modem is started first and the configurator opens
# it; --no-sim starts the configurator alone.
# Further options go to zmsim (e.g. --model ZM-23). The simulator's traffic
# goes to a log file, named on the line that also names its port. Stopping
# the configurator stops the simulator.
set -euo pipefail
cd "$(dirname "$0")/.."

have_display() { [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; }

extra=()
if ! have_display; then
  extra=(xvfb xauth)
fi
scripts/install-deps.sh --run "${extra[@]}"
scripts/build.sh --target zmconf --target zmsim
bin=${ZM_BUILD_DIR:-build}

use_sim=auto
sim_args=()
sim_log=$(realpath -m "$bin/zmsim-demo.log")
user_log=no
expect_log=no
for a in "$@"; do
  if [[ $expect_log == yes ]]; then
    sim_log=$(realpath -m "$a")
    expect_log=no
  fi
  case "$a" in
    --no-sim) use_sim=no ;;
    --sim) use_sim=yes ;;
    --log) user_log=yes expect_log=yes ;;
    --log=*) user_log=yes sim_log=$(realpath -m "${a#--log=}") ;;
  esac
  case "$a" in
    --no-sim | --sim) ;;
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
  if ! have_display; then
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
if [[ $user_log == no ]]; then
  # A fresh log for every start (zmsim appends).
  : >"$sim_log"
  sim_args=(--log "$sim_log" "${sim_args[@]}")
fi
fifo=$(mktemp -u) && mkfifo "$fifo"
"$bin/tools/zmsim/zmsim" --name zmsim-demo "${sim_args[@]}" >"$fifo" &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true; rm -f "$fifo"' EXIT
if ! read -r port <"$fifo"; then
  echo "The simulator did not start (see above)." >&2
  exit 1
fi
echo "Simulated modem on port $port (the window opens it); its traffic is logged to $sim_log"
run_gui "$bin/src/app/zmconf" --port "$port"
