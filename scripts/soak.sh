#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Long run of the real main window against zmsim: the window reads the modem's
# settings and writes them back in a loop (tests/e2e/soak, offscreen, opening
# the port as `zmconf --port` does) for MINUTES minutes (default 30). Every
# 10 s it samples the window's process: open fds, threads, VmRSS and the size
# of the terminal history, then prints the table and a verdict: fds and
# threads must not grow, and memory growth must stay within what the
# terminal history (which keeps every block for the session) accounts for.
#
# Usage: scripts/soak.sh [MINUTES]   (build folder: $ZM_BUILD_DIR, default build)
# ZM_SOAK_BYTES_PER_ENTRY (default 2048) bounds the RSS growth per history entry.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-30}
[[ $minutes =~ ^[0-9]+$ && $minutes -gt 0 ]] || { echo "usage: $0 [MINUTES]" >&2; exit 2; }
build_dir=$(realpath -m "${ZM_BUILD_DIR:-build}")
bytes_per_entry=${ZM_SOAK_BYTES_PER_ENTRY:-2048}
interval=10
cmake --build "$build_dir" --target zmsim zmconf-soak-driver >/dev/null
zmsim=$build_dir/tools/zmsim/zmsim
driver=$build_dir/tests/e2e/soak/zmconf-soak-driver

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -m 700 "$work/runtime"
mkdir -p "$work/config" "$work/data" "$work/home"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data HOME=$work/home
export QT_QPA_PLATFORM=offscreen

# The simulator's traffic log would grow for the whole run; nobody reads it.
coproc SIM { exec "$zmsim" --name soak --log /dev/null; }
pids+=("$SIM_PID")
read -r -t 15 port <&"${SIM[0]}" || { echo "zmsim did not start" >&2; exit 1; }

status=$work/status
"$driver" --port "$port" --seconds $((minutes * 60)) --status "$status" 2>"$work/driver.err" &
driver_pid=$!
pids+=("$driver_pid")

field() { sed -n "s/.*\\b$1=\\([0-9]*\\).*/\\1/p" "$status" 2>/dev/null || true; }
rows=()
printf '%8s %6s %8s %10s %9s %7s\n' elapsed fds threads "rss_kib" history cycles
start=$SECONDS
while kill -0 "$driver_pid" 2>/dev/null; do
  sleep "$interval"
  [[ -d /proc/$driver_pid/fd ]] || break
  fds=$(ls "/proc/$driver_pid/fd" 2>/dev/null | wc -l) || break
  threads=$(ls "/proc/$driver_pid/task" 2>/dev/null | wc -l) || break
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$driver_pid/status" 2>/dev/null) || break
  [[ -n $rss ]] || break
  history=$(field history); cycles=$(field cycles)
  row=$(printf '%8s %6s %8s %10s %9s %7s' "$((SECONDS - start))s" "$fds" "$threads" "$rss" "${history:-0}" "${cycles:-0}")
  echo "$row"
  rows+=("$row")
done
driver_rc=0
wait "$driver_pid" || driver_rc=$?

echo
if ((${#rows[@]} < 3)); then
  echo "VERDICT: FAIL (too few samples; driver exit $driver_rc)"; cat "$work/driver.err" >&2; exit 1
fi
# The first sample is the baseline: by then the port is open and the modem found.
read -r _ fd0 th0 rss0 hist0 _ <<<"${rows[0]}"
read -r _ fd1 th1 rss1 hist1 cyc1 <<<"${rows[-1]}"
fd_max=$fd0; th_max=$th0
for row in "${rows[@]}"; do
  read -r _ f t _ _ _ <<<"$row"
  ((f > fd_max)) && fd_max=$f
  ((t > th_max)) && th_max=$t
done
growth_kib=$((rss1 - rss0)); entries=$((hist1 - hist0))
allowed_kib=$(((entries * bytes_per_entry + 1023) / 1024 + 1024))
echo "start: fds=$fd0 threads=$th0 rss=${rss0} KiB history=$hist0"
echo "end:   fds=$fd1 threads=$th1 rss=${rss1} KiB history=$hist1 cycles=$cyc1 (max fds=$fd_max threads=$th_max)"
echo "driver: exit $driver_rc, $(cat "$status" 2>/dev/null)"
if ((entries > 0)); then
  echo "rss growth: ${growth_kib} KiB for $entries history entries ($((growth_kib * 1024 / entries)) bytes each; allowed $bytes_per_entry + 1 MiB slack)"
fi
verdict=PASS
((fd_max > fd0)) && { echo "fd count grew"; verdict=FAIL; }
((th_max > th0)) && { echo "thread count grew"; verdict=FAIL; }
((growth_kib > allowed_kib)) && { echo "memory grew beyond what the terminal history explains"; verdict=FAIL; }
((driver_rc != 0)) && { echo "driver failed:"; cat "$work/driver.err"; verdict=FAIL; }
echo "VERDICT: $verdict"
[[ $verdict == PASS ]]
