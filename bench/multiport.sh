#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writing and verifying one simulated modem against eight at once:
#
#   bench/multiport.sh CLI ZMSIM WORKDIR [ROUNDS]
#
# Starts eight zmsim ZM-21 modems (virtual ports in $XDG_RUNTIME_DIR), then
# takes turns, ROUNDS times (default 3): `zmconf-cli --port m1 write F
# --verify` and the same with --port m1 ... --port m8. Every modem is set
# back to its factory settings between rounds so that each run writes the
# same 15 queries, and the eight-port run must report all eight done. Prints
# one "round R single S multi M" line per round, then one last line
# "single_s multi_s ratio": the medians in seconds and their ratio.
set -euo pipefail
cli=$1
zmsim=$2
work=$3
rounds=${4:-3}
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT

for n in 1 2 3 4 5 6 7 8; do
  "$zmsim" --name "m$n" --log "$work/m$n.log" >"$work/m$n.port" 2>/dev/null &
  pids+=($!)
done
for n in 1 2 3 4 5 6 7 8; do
  for _ in $(seq 200); do [[ -s $work/m$n.port ]] && break; sleep 0.05; done
done

"$cli" defaults --model ZM-21 -o "$work/factory.cfg"
# Every setting away from its factory value, so the write changes something.
sed -e 's/\*B8/*B11/' -e 's/\*R0/*R2/' -e 's/\*A#000/*A#5#17#200/' "$work/factory.cfg" >"$work/wanted.cfg"

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
all_ports=()
for n in 1 2 3 4 5 6 7 8; do all_ports+=(--port "m$n"); done
factory() { "$cli" "${all_ports[@]}" --quiet write "$work/factory.cfg" >/dev/null; }

singles=()
multis=()
for r in $(seq "$rounds"); do
  factory
  t0=$(now)
  "$cli" --port m1 --quiet write "$work/wanted.cfg" --verify
  t1=$(now)
  single=$(elapsed "$t0" "$t1")
  factory
  t0=$(now)
  "$cli" "${all_ports[@]}" --quiet write "$work/wanted.cfg" --verify >"$work/multi.out"
  t1=$(now)
  multi=$(elapsed "$t0" "$t1")
  if [[ $(grep -c $'\tdone\t' "$work/multi.out") -ne 8 ]]; then
    echo "multiport: not every modem was written and verified:" >&2
    cat "$work/multi.out" >&2
    exit 1
  fi
  singles+=("$single")
  multis+=("$multi")
  echo "round $r single $single multi $multi"
done
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
single=$(median "${singles[@]}")
multi=$(median "${multis[@]}")
echo "$single $multi $(awk -v s="$single" -v m="$multi" 'BEGIN { printf "%.3f", m / s }')"
