#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a station costs while it waits with no unit on its ports:
#
#   bench/station-idle.sh CLI ZMSIM WORKDIR PORTS [SECONDS]
#
# Starts PORTS silent zmsim ports (a bench adapter with nothing on it: the
# port is there, nobody answers), then `zmconf-cli station` on them, waits
# until every port has its waiting child, and measures SECONDS (default 60)
# of the station and its children: CPU on the scheduler's clock (all
# threads) and the wake-ups of each main thread. Prints one line:
# "ports P seconds S cpu_pct C per_port_pct Q wakes_per_s W polls_per_port_s R".
set -euo pipefail
cli=$1
zmsim=$2
work=$3
ports=$4
seconds=${5:-60}
pids=()
station=
cleanup() {
  [[ -n $station ]] && kill -INT "$station" 2>/dev/null && wait "$station" 2>/dev/null || true
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT

args=()
for n in $(seq "$ports"); do
  "$zmsim" --silent --name "idle$n" --log "$work/idle$n.log" >"$work/idle$n.port" 2>/dev/null &
  pids+=($!)
  args+=(--port "idle$n")
done
for n in $(seq "$ports"); do
  for _ in $(seq 200); do [[ -s $work/idle$n.port ]] && break; sleep 0.05; done
done
"$cli" defaults --model ZM-21 -o "$work/profile.cfg"
"$cli" station "$work/profile.cfg" --report "$work/report.jsonl" "${args[@]}" >"$work/station.out" 2>"$work/station.err" &
station=$!

children() { cat /proc/"$station"/task/*/children 2>/dev/null | tr ' ' '\n' | grep -c . || true; }
for _ in $(seq 400); do [[ $(children) -ge $ports ]] && break; sleep 0.05; done
sleep 3
tree() { echo "$station"; cat /proc/"$station"/task/*/children 2>/dev/null | tr ' ' '\n' | grep .; }
cpu_ns() { for p in $(tree); do cat /proc/"$p"/task/*/schedstat 2>/dev/null; done | awk '{ s += $1 } END { printf "%d\n", s }'; }
wakes() { for p in $(tree); do awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$p/task/$p/status" 2>/dev/null; done | awk '{ s += $1 } END { printf "%d\n", s }'; }
polls() { cat "$work"/idle*.log | grep -c ' in  at\*c' || true; }
before_ns=$(cpu_ns)
before_wakes=$(wakes)
before_polls=$(polls)
before_tree=$(tree | sort | paste -sd,)
sleep "$seconds"
after_ns=$(cpu_ns)
after_wakes=$(wakes)
after_polls=$(polls)
if [[ $(tree | sort | paste -sd,) != "$before_tree" ]]; then
  echo "station-idle: the station started other children meanwhile" >&2
fi
awk -v p="$ports" -v s="$seconds" -v a="$before_ns" -v b="$after_ns" -v wa="$before_wakes" -v wb="$after_wakes" \
  -v pa="$before_polls" -v pb="$after_polls" 'BEGIN {
    c = (b - a) / 1e9 / s * 100
    printf "ports %d seconds %d cpu_pct %.3f per_port_pct %.4f wakes_per_s %.2f polls_per_port_s %.3f\n",
      p, s, c, c / p, (wb - wa) / s, (pb - pa) / p / s
  }'
