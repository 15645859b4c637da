#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark once and writes the figures as a Markdown table to
# bench/RESULTS.md (and prints it): launch until the modem is identified,
# a full ZM-21 write, idle CPU and resident memory of the window (against
# CuteCom), writing and verifying eight simulated modems at once against one
# (bench/multiport.sh), serial throughput (bench_comm) and the terminal's
# append cost (bench_terminal); then the figures of scripts/bench-core.sh as
# it last wrote them in bench/CORE.md. Release build in build-pkg/ (or
# $ZM_BUILD_DIR). The programs run under a private Xvfb, with private XDG
# folders and HOME.
#
# ZM_BENCH_IDLE_S (default 60) sets the idle CPU window; ZM_BENCH_STREAM_S
# (default 180) how long the simulator streams into the open terminal, and
# ZM_BENCH_STREAM_LIMIT_KIB (default 512) the terminal's traffic limit then;
# ZM_BENCH_STREAM_HEX_S (default 60) the second stream, in hex with time stamps.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# Taken before anything is written: asked while RESULTS.md is being
# rewritten, git calls every run "dirty".
version=$(git -C "$PWD" describe --always --dirty 2>/dev/null || echo '?')
scripts/install-deps.sh cutecom xdotool x11-utils
build_dir=$(realpath -m "${ZM_BUILD_DIR:-build-pkg}")
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZM_BUILD_TESTS=OFF -DZM_WERROR=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target zmconf zmconf-cli zmsim bench_comm bench_terminal \
  bench_terminal_memory

zmconf=$build_dir/src/app/zmconf
cli=$build_dir/tools/cli/zmconf-cli
zmsim=$build_dir/tools/zmsim/zmsim
idle_s=${ZM_BENCH_IDLE_S:-60}
stream_s=${ZM_BENCH_STREAM_S:-180}
stream_limit_kib=${ZM_BENCH_STREAM_LIMIT_KIB:-512}
stream_hex_s=${ZM_BENCH_STREAM_HEX_S:-60}
stream_rate=11520 # 115200 baud, 8N1: ten bits a byte
tick_s=0.333
quiet_s=0.200

load_start=$(cut -d' ' -f1-3 /proc/loadavg)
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
mkdir -p "$work/home"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
export XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
display=:${ZM_BENCH_DISPLAY:-94}
# -noreset: without it the server starts over whenever its last client leaves,
# and the next program to start waits for that.
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
pids+=("$xvfb_pid")
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1 # the server finishes setting up after it first answers
unset QT_QPA_PLATFORM

# Seconds since midnight of a HH:MM:SS.fraction time of day.
seconds() { awk -F: '{ printf "%.6f\n", $1 * 3600 + $2 * 60 + $3 }' <<<"$1"; }
calc() { awk "BEGIN { printf \"$1\n\", $2 }"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; } # utime + stime, all threads
main_wakes() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/task/$1/status"; } # times the UI thread slept and woke
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%d\n", s }'; } # on CPU, every thread now
wait_for() { # wait_for SECONDS COMMAND...: polls until the command succeeds
  local limit=$1
  shift
  for _ in $(seq $((limit * 20))); do "$@" && return 0; sleep 0.05; done
  echo "timed out waiting for: $*" >&2
  return 1
}
has_window() { xdotool search --onlyvisible --pid "$1" >/dev/null 2>&1; }
# The id of the shown window of this process with exactly this title.
window_of() { xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -n 1; }
has_named_window() { [[ -n $(window_of "$1" "$2") ]]; }

# Starts zmsim with its log in $work/$1.log; sets sim_pid and port.
start_sim() {
  "$zmsim" --name "$1" --log "$work/$1.log" >"$work/$1.port" 2>/dev/null &
  sim_pid=$!
  pids+=("$sim_pid")
  wait_for 10 test -s "$work/$1.port"
  port=$(head -n 1 "$work/$1.port")
}

# --- Launch until the modem is identified, then idle CPU and memory ---------
# Three launches, each against a fresh simulator; the median counts. The last
# configurator stays open for the idle figures.
launch_once() {
  start_sim "launch$1"
  # The time of day just before exec, in the clock the simulator's log uses.
  bash -c 'date +%H:%M:%S.%N >"$1"; exec "$2" --port "$3"' _ "$work/t0" "$zmconf" "$port" >/dev/null 2>&1 &
  gui_pid=$!
  pids+=("$gui_pid")
  local log=$work/launch$1.log
  wait_for 15 grep -q '^[0-9:.]* out .*ZM-21' "$log"
  local t0 poll_at reply_at
  t0=$(seconds "$(cat "$work/t0")")
  poll_at=$(seconds "$(awk '$2 == "in" && $3 ~ /^at\*c/ { print $1; exit }' "$log")")
  reply_at=$(seconds "$(awk '$2 == "out" && /ZM-21/ { print $1; exit }' "$log")")
  # The configurator takes the reply once the line has been quiet for 200 ms.
  echo "$(calc %.3f "$reply_at - $t0 + $quiet_s") $(calc %.3f "$poll_at - $t0")" >>"$work/launches"
}
# The configurator sends ATO on SIGTERM: the modem must still be there.
stop_gui_then_sim() {
  kill "$gui_pid"
  wait "$gui_pid" 2>/dev/null || true
  kill "$sim_pid"
  wait "$sim_pid" 2>/dev/null || true
}
for n in 1 2 3; do
  if [[ $n -gt 1 ]]; then
    stop_gui_then_sim
  fi
  launch_once "$n"
done
read -r launch_s first_poll_s < <(sort -n "$work/launches" | sed -n 2p)
launch_all=$(cut -d' ' -f1 "$work/launches" | paste -sd/ | sed 's|/| s, |g')
idle_log=$work/launch3.log

sleep 2
ticks_per_s=$(getconf CLK_TCK)
cpu_before=$(cpu_ticks "$gui_pid")
ns_before=$(cpu_ns "$gui_pid")
wakes_before=$(main_wakes "$gui_pid")
sleep "$idle_s"
cpu_after=$(cpu_ticks "$gui_pid")
ns_after=$(cpu_ns "$gui_pid")
wakes_after=$(main_wakes "$gui_pid")
# The scheduler's nanoseconds: 0.05 % over 60 s is only three clock ticks.
idle_pct=$(calc %.3f "($ns_after - $ns_before) / 1e9 / $idle_s * 100")
rss_port_kb=$(rss_kb "$gui_pid")
presence_checks=$(grep -c ' in  ati0' "$idle_log")
stop_gui_then_sim

# --- Resident memory with the main window shown, against CuteCom -----------
# Both start plainly (no port), their window is shown, and after 3 s the
# memory is read.
rss_of() {
  "$@" >/dev/null 2>&1 &
  local pid=$!
  pids+=("$pid")
  wait_for 20 has_window "$pid"
  sleep 3
  rss_kb "$pid"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
rss_zmconf_kb=$(rss_of "$zmconf")
rss_cutecom_kb=$(rss_of cutecom)
cutecom_version=$(dpkg-query -W -f='${Version}' cutecom)

# --- A full ZM-21 write -----------------------------------------------------
start_sim write
"$cli" defaults --model ZM-21 -o "$work/zm21.cfg"
"$cli" --port "$port" --quiet write "$work/zm21.cfg"
kill "$sim_pid"
wait "$sim_pid" 2>/dev/null || true
# From the first setting command until the reply to AT&W; every command in
# between is one query.
read -r write_first write_last write_queries < <(awk '
  $2 == "in" && $3 ~ /^AT\*B/ && !first { first = $1 }
  first && $2 == "in" { n++; last_in = $3 }
  first && $2 == "out" && last_in ~ /^AT&W/ { print first, $1, n; exit }' "$work/write.log")
write_s=$(calc %.3f "$(seconds "$write_last") - $(seconds "$write_first")")
write_ratio=$(calc %.3f "$write_s / ($write_queries * $tick_s)")
tick_ms=$(awk '$2 == "in" && $3 ~ /^AT\*/ { t = $1; split(t, a, ":"); s = a[1] * 3600 + a[2] * 60 + a[3];
  if (prev) { sum += s - prev; n++ } prev = s } END { printf "%.1f", sum / n * 1000 }' "$work/write.log")

# --- Eight modems at once against one ---------------------------------------
mkdir -p "$work/multi"
bench/multiport.sh "$cli" "$zmsim" "$work/multi" 3 >"$work/multiport.txt"
read -r multi_single multi_eight multi_ratio < <(tail -n 1 "$work/multiport.txt")
multi_rounds=$(grep '^round' "$work/multiport.txt" | awk '{ printf "%s%s/%s s", (NR > 1 ? ", " : ""), $4, $6 }')

# --- A station waiting with nothing on its ports ------------------------------
# Other programs' pseudo-terminals coming and going wake every port watcher on
# the machine; where we may, the station runs with pseudo-terminals of its own.
station_idle() {
  local n=$1 dir=$work/station$1
  mkdir -p "$dir/run" && chmod 700 "$dir/run"
  local run="XDG_RUNTIME_DIR=$dir/run XDG_DATA_HOME=$dir/data bench/station-idle.sh $cli $zmsim $dir $n $idle_s"
  if [[ $(id -u) -eq 0 ]] && command -v unshare >/dev/null; then
    unshare --mount --fork sh -c "mount -t devpts -o newinstance,ptmxmode=0666 devpts /dev/pts &&
      mount --bind /dev/pts/ptmx /dev/ptmx && $run"
  else
    sh -c "$run"
  fi
}
read -r _ _ _ _ _ station1_pct _ _ _ station1_wakes _ station1_polls < <(station_idle 1)
read -r _ _ _ _ _ station32_pct _ station32_per_port _ station32_wakes _ _ < <(station_idle 32)

# --- A 115200-baud stream into the open terminal -----------------------------
# The simulator streams text lines at the rate of a 115200-baud line from the
# start; the configurator opens its port, the terminal window is opened from
# the menu bar (its view shows every block as it comes), and the traffic limit
# and the view's form are set in the settings file before the start. The CPU
# of all the configurator's threads (and of Xvfb, which draws the window) over
# the run, and the configurator's resident memory every 10 s.
#
#   stream_run SECONDS [SETTING=VALUE...]
# sets s_secs, s_pct, s_xvfb_pct, s_rss_start, s_rss (every 10 s), s_rss_max,
# s_rss_mid, s_rss_end (KiB).
stream_run() {
  local seconds=$1
  shift
  mkdir -p "$XDG_CONFIG_HOME/zmconf"
  {
    echo "[terminal]"
    echo "limitKiB=$stream_limit_kib"
    printf '%s\n' "$@"
  } >"$XDG_CONFIG_HOME/zmconf/zmconf.conf"
  rm -f "$work/stream.port"
  "$zmsim" --name stream --stream "$stream_rate" --log "$work/stream.log" >"$work/stream.port" 2>/dev/null &
  sim_pid=$!
  pids+=("$sim_pid")
  wait_for 10 test -s "$work/stream.port"
  "$zmconf" --port "$(head -n 1 "$work/stream.port")" >/dev/null 2>&1 &
  gui_pid=$!
  pids+=("$gui_pid")
  local main_window
  wait_for 20 has_named_window "$gui_pid" "Конфигуратор модемов ТАРН серии ЗМ"
  main_window=$(window_of "$gui_pid" "Конфигуратор модемов ТАРН серии ЗМ")
  sleep 1
  # " Терминал " in the menu bar.
  xdotool mousemove --window "$main_window" 330 8 click 1
  wait_for 10 has_named_window "$gui_pid" "Терминал"
  sleep 5 # the view has its first blocks
  s_rss_start=$(rss_kb "$gui_pid")
  s_rss_max=$s_rss_start
  s_rss=()
  local cpu_before xvfb_before kb
  cpu_before=$(cpu_ticks "$gui_pid")
  xvfb_before=$(cpu_ticks "$xvfb_pid")
  s_secs=0
  while ((s_secs + 10 <= seconds)); do
    sleep 10
    s_secs=$((s_secs + 10))
    kb=$(rss_kb "$gui_pid")
    s_rss+=("$kb")
    if ((kb > s_rss_max)); then
      s_rss_max=$kb
    fi
  done
  s_pct=$(calc %.3f "($(cpu_ticks "$gui_pid") - $cpu_before) / $ticks_per_s / $s_secs * 100")
  s_xvfb_pct=$(calc %.3f "($(cpu_ticks "$xvfb_pid") - $xvfb_before) / $ticks_per_s / $s_secs * 100")
  s_rss_end=${s_rss[${#s_rss[@]} - 1]}
  s_rss_mid=${s_rss[${#s_rss[@]} / 2]}
  stop_gui_then_sim
  rm "$XDG_CONFIG_HOME/zmconf/zmconf.conf"
}
mib_list() { for kb in "$@"; do echo $((kb / 1024)); done | paste -sd' '; }

stream_run "$stream_s"
stream_secs=$s_secs stream_pct=$s_pct stream_xvfb_pct=$s_xvfb_pct
stream_rss_start_kb=$s_rss_start stream_rss_max_kb=$s_rss_max
stream_rss_mid_kb=$s_rss_mid stream_rss_end_kb=$s_rss_end
stream_rss_list=$(mib_list "${s_rss[@]}")
# Bounded: grown by at most a tenth from the middle of the run to its end.
stream_growth=$(calc %.2f "$stream_rss_end_kb / $stream_rss_mid_kb")
# The heaviest form: every byte as three characters, with a time stamp.
stream_run "$stream_hex_s" hex=true timestamps=true
hex_secs=$s_secs hex_pct=$s_pct hex_xvfb_pct=$s_xvfb_pct
hex_rss_list=$(mib_list "$s_rss_start" "${s_rss[@]}")

# --- Serial throughput and the terminal -------------------------------------
"$build_dir/bench/comm/bench_comm" >"$work/comm.txt"
QT_QPA_PLATFORM=offscreen "$build_dir/bench/terminal/bench_terminal" >"$work/terminal.txt" || true
QT_QPA_PLATFORM=offscreen "$build_dir/bench/terminal/bench_terminal_memory" >"$work/terminal-memory.txt" || true
read -r _ mem_text_rss mem_text_heap mem_text_scroll < <(awk '$1 == "text"' "$work/terminal-memory.txt")
read -r _ mem_hex_rss mem_hex_heap mem_hex_scroll < <(awk '$1 == "hex"' "$work/terminal-memory.txt")
read -r _ tx_plain tx_comp tx_ratio tx_cpu_plain tx_cpu_comp < <(awk '$1 == "transmit"' "$work/comm.txt")
read -r _ rx_plain rx_comp rx_ratio rx_cpu_plain rx_cpu_comp < <(awk '$1 == "receive"' "$work/comm.txt")
read -r _ term_add_1k term_paint_1k < <(awk '$1 == "1000"' "$work/terminal.txt")
read -r _ term_add_100k term_paint_100k < <(awk '$1 == "100000"' "$work/terminal.txt")
read -r _ term_add_ratio term_paint_ratio < <(awk '$1 == "ratio"' "$work/terminal.txt")

met() { awk "BEGIN { print ($1) ? \"yes\" : \"**no**\" }"; }

{
  echo "# Benchmark results"
  echo
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average ${load_start} at the start and $(cut -d' ' -f1-3 /proc/loadavg) at the end," \
    "zmconf ${version}, Release build, Xvfb. Reproduce with" \
    "\`scripts/bench.sh\`."
  echo
  echo "| Figure | Measured | Peer | Ratio | Target | Met |"
  echo "|---|---|---|---|---|---|"
  echo "| Launch → modem identified (\`zmconf --port\` on zmsim) | ${launch_s} s | | | ≤ 0.60 s | $(met "$launch_s <= 0.60") |"
  echo "| Full ZM-21 write (\`zmconf-cli write\`): first AT*B → reply to AT&W | ${write_s} s, ${write_queries} queries | ${write_queries} × 333 ms | ${write_ratio} | ≤ 1.03 | $(met "$write_ratio <= 1.03") |"
  echo "| Write + verify 8 modems at once (\`zmconf-cli --port m1 … --port m8 write --verify\`) | ${multi_eight} s | one modem: ${multi_single} s | ${multi_ratio} | ≤ 1.2 | $(met "$multi_ratio <= 1.2") |"
  echo "| Idle CPU, window with the modem connected, ${idle_s} s | ${idle_pct} % of a core | | | ≤ 0.05 % | $(met "$idle_pct <= 0.05") |"
  echo "| Idle CPU, \`zmconf-cli station\` waiting on 1 port with no unit, ${idle_s} s | ${station1_pct} % of a core | | | ≤ 0.05 % | $(met "$station1_pct <= 0.05") |"
  echo "| Idle CPU, \`zmconf-cli station\` waiting on 32 ports with no unit, ${idle_s} s | ${station32_pct} % of a core, ${station32_per_port} % a port | | | ≤ 0.05 % a port | $(met "$station32_per_port <= 0.05") |"
  echo "| Resident memory, main window shown | $((rss_zmconf_kb / 1024)) MiB | CuteCom ${cutecom_version}: $((rss_cutecom_kb / 1024)) MiB | $(calc %.2f "$rss_zmconf_kb / $rss_cutecom_kb") | ≤ 1.00 | $(met "$rss_zmconf_kb <= $rss_cutecom_kb") |"
  echo "| Serial transmit over a pty, TCommDevice | ${tx_comp} MB/s | plain loop: ${tx_plain} MB/s | ${tx_ratio} | ≥ 0.9 | $(met "$tx_ratio >= 0.9") |"
  echo "| Serial receive over a pty, TCommDevice | ${rx_comp} MB/s | plain loop: ${rx_plain} MB/s | ${rx_ratio} | ≥ 0.9 | $(met "$rx_ratio >= 0.9") |"
  echo "| CPU, terminal window open, zmsim streaming ${stream_rate} B/s, ${stream_secs} s | ${stream_pct} % of a core | | | ≤ 2 % | $(met "$stream_pct <= 2") |"
  echo "| Resident memory while streaming (traffic limit ${stream_limit_kib} KiB), end : middle of the run | $((stream_rss_end_kb / 1024)) MiB : $((stream_rss_mid_kb / 1024)) MiB | | ${stream_growth} | ≤ 1.10 | $(met "$stream_growth <= 1.10") |"
  echo "| Terminal memory per byte received, text view, no limit (resident; heap) | ${mem_text_rss} B; ${mem_text_heap} B | | | ≤ 3 B | $(met "$mem_text_rss <= 3") |"
  echo "| Terminal block with 1,000 lines (AddMessage + paint) | ${term_paint_1k} µs | | | | |"
  echo "| Terminal block with 100,000 lines (AddMessage + paint) | ${term_paint_100k} µs | 1,000 lines | ${term_paint_ratio} | ≤ 1.5 | $(met "$term_paint_ratio <= 1.5") |"
  echo
  echo "Details:"
  echo
  echo "- Launch: median of three launches (${launch_all} s); in the median one the first poll went out" \
    "${first_poll_s} s after the start. \"Identified\" is the simulator's reply to ati0 plus the 200 ms quiet" \
    "time after which the configurator takes the block."
  echo "- Write: the send timer's ticks came every ${tick_ms} ms on average (design: 333 ms)."
  echo "- Station: the station and its waiting children (one a port) woke ${station1_wakes} times a second in all" \
    "for one port and ${station32_wakes} for 32; each port was polled ${station1_polls} times a second (design:" \
    "every 8 ticks, 0.375). Each child sleeps through the ticks between two polls; no timer of the station is faster."
  echo "- Eight modems: medians of three rounds (one/eight: ${multi_rounds}); each port is served by a child" \
    "zmconf-cli of its own, all at once; wall time from start to exit, the read-back included."
  echo "- Idle: $((cpu_after - cpu_before)) CPU ticks of 1/${ticks_per_s} s; the modem answered ${presence_checks} ati0" \
    "(identification and presence checks) meanwhile. The window's UI thread woke $((wakes_after - wakes_before))" \
    "times in ${idle_s} s: the send timer sleeps through the ticks that only count the presence check down" \
    "(one every 19.3 s) instead of waking three times a second. Resident memory with the port open:" \
    "$((rss_port_kb / 1024)) MiB."
  echo "- Stream: resident memory $((stream_rss_start_kb / 1024)) MiB once the terminal had opened, then every" \
    "10 s: ${stream_rss_list} MiB (highest $((stream_rss_max_kb / 1024)) MiB). Xvfb, which draws the window, used" \
    "${stream_xvfb_pct} % of a core meanwhile. In hex view with time stamps (${hex_secs} s): ${hex_pct} % of a core" \
    "(Xvfb ${hex_xvfb_pct} %), resident memory ${hex_rss_list} MiB."
  echo "- Serial: CPU per MiB (all threads, both ends): transmit ${tx_cpu_plain} ms plain, ${tx_cpu_comp} ms" \
    "TCommDevice; receive ${rx_cpu_plain} ms plain, ${rx_cpu_comp} ms TCommDevice."
  echo "- Terminal: AddMessage alone ${term_add_1k} µs at 1,000 lines, ${term_add_100k} µs at 100,000 lines" \
    "(ratio ${term_add_ratio}). Memory (\`bench_terminal_memory\`, 16 KiB blocks of text lines as a 115200-baud" \
    "stream gives them): once the view's scroll-back is full, ${mem_text_rss} B resident (${mem_text_heap} B heap)" \
    "per byte received in the text view, ${mem_hex_rss} B (${mem_hex_heap} B) in hex view; the full scroll-back" \
    "itself ${mem_text_scroll} MiB (text), ${mem_hex_scroll} MiB (hex)."

  echo
  echo '```'
  cat "$work/comm.txt"
  echo
  cat "$work/terminal.txt"
  echo
  cat "$work/terminal-memory.txt"
  echo '```'
  # The figures of scripts/bench-core.sh, kept as that script last wrote them.
  if [[ -f bench/CORE.md ]]; then
    echo
    sed -e 's/^## /### /' -e 's/^# /## /' bench/CORE.md
  fi
} >bench/RESULTS.md
cat bench/RESULTS.md
