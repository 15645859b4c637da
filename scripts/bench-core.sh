#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The cost of the parameter model outside the window: peak memory and wall
# time of `zmconf-cli defaults` (Release build in build-rel/, or
# $ZM_BUILD_DIR), and the executions per second of the reply-parser and .cfg
# loader fuzz targets (the clang build of scripts/fuzz.sh, ASan + UBSan).
#
#   bench-core.sh LABEL     e.g. "before" or "after"
#
# Writes the figures as a section named LABEL of bench/CORE.md (replacing a
# section of that name, keeping the others) and prints it.
#
# ZM_BENCH_CLI_RUNS (default 21): runs of each CLI figure, the median counts.
# ZM_BENCH_FUZZ_S (default 30): seconds per fuzz target and round; two rounds,
# the better one counts (the machine is shared, and a round that shares a
# core with a build is slower, never faster).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
label=${1:?usage: bench-core.sh LABEL}
runs=${ZM_BENCH_CLI_RUNS:-21}
fuzz_s=${ZM_BENCH_FUZZ_S:-30}

version=$(git describe --always --dirty 2>/dev/null || echo '?')
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
build_dir=$(realpath -m "${ZM_BUILD_DIR:-build-rel}")
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZM_BUILD_TESTS=OFF -DZM_WERROR=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target zmconf-cli >/dev/null
cli=$build_dir/tools/cli/zmconf-cli
scripts/fuzz.sh --build >/dev/null
fuzz_dir=$root/${ZM_FUZZ_BUILD_DIR:-build-fuzz}/fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
export XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# --- zmconf-cli defaults ------------------------------------------------------
libs=$(ldd "$cli" | awk '/libQt6/ { sub(/\.so.*/, "", $1); print $1 }' | sort | paste -sd' ')
declare -A rss_kb wall_ms
for model in ZM-21 ZM-23; do
  "$cli" defaults --model "$model" >/dev/null # warm the page cache
  for _ in $(seq "$runs"); do
    /usr/bin/time -f %M -o "$work/rss" "$cli" defaults --model "$model" >/dev/null
    cat "$work/rss" >>"$work/rss-$model"
    t0=$EPOCHREALTIME
    "$cli" defaults --model "$model" >/dev/null
    t1=$EPOCHREALTIME
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }' >>"$work/wall-$model"
  done
  rss_kb[$model]=$(median <"$work/rss-$model")
  wall_ms[$model]=$(median <"$work/wall-$model")
done

# --- Fuzz targets: executions per second ----------------------------------------
# The same options as a long run of scripts/fuzz.sh, on a fresh copy of the
# seed corpus with a fixed seed, so every run starts from the same inputs.
declare -A execs
for t in fuzz_parse_reply fuzz_config_file; do
  best=0
  for round in 1 2; do
    rm -rf "$work/corpus"
    mkdir -p "$work/corpus"
    cp fuzz/corpus/$t/* "$work/corpus/"
    ASAN_OPTIONS=detect_leaks=1:malloc_context_size=0 LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 QT_QPA_PLATFORM=offscreen \
      "$fuzz_dir/$t" -seed=1 -max_total_time="$fuzz_s" -detect_leaks=0 -rss_limit_mb=4096 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" >"$work/$t-$round.log" 2>&1 || {
      echo "$t failed: see its log below" >&2
      tail -40 "$work/$t-$round.log" >&2
      exit 1
    }
    n=$(awk '/stat::average_exec_per_sec/ { print $2 }' "$work/$t-$round.log")
    ((n > best)) && best=$n
  done
  execs[$t]=$best
done

section=$work/section.md
{
  echo "## $label"
  echo
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'), zmconf ${version}, $(nproc) cores, load average ${load_start} at the start" \
    "and $(cut -d' ' -f1-3 /proc/loadavg) at the end."
  echo
  echo "| Figure | ZM-21 | ZM-23 |"
  echo "|---|---|---|"
  echo "| \`zmconf-cli defaults\` peak resident memory (median of ${runs}) | $(awk -v k="${rss_kb[ZM-21]}" 'BEGIN { printf "%.1f", k / 1024 }') MiB | $(awk -v k="${rss_kb[ZM-23]}" 'BEGIN { printf "%.1f", k / 1024 }') MiB |"
  echo "| \`zmconf-cli defaults\` wall time (median of ${runs}) | ${wall_ms[ZM-21]} ms | ${wall_ms[ZM-23]} ms |"
  echo
  echo "| Fuzz target (ASan + UBSan, ${fuzz_s} s, better of two rounds) | Executions per second |"
  echo "|---|---|"
  echo "| \`fuzz_parse_reply\` | ${execs[fuzz_parse_reply]} |"
  echo "| \`fuzz_config_file\` | ${execs[fuzz_config_file]} |"
  echo
  echo "Qt libraries \`zmconf-cli\` loads: ${libs}."
  echo
} >"$section"

out=bench/CORE.md
if [[ ! -f $out ]]; then
  {
    echo "# The parameter model outside the window"
    echo
    echo "What the parameter model costs a program without windows: \`zmconf-cli defaults\` builds a model's"
    echo "parameter set and writes its factory \`.cfg\` (Release build), and the reply-parser and \`.cfg\`-loader"
    echo "fuzz targets run the dialogue and the loader on a parameter set for every input (ASan + UBSan build"
    echo "of \`scripts/fuzz.sh\`). Reproduce with \`scripts/bench-core.sh LABEL\`; each run replaces its own"
    echo "section. The machine is a 2-core VM shared with other builds: the load average is given with"
    echo "every run, and the figures move with it."
    echo
  } >"$out"
fi
# Replace the section of this label (up to the next "## "), or append it.
awk -v label="## $label" -v file="$section" '
  function emit() { while ((getline line < file) > 0) print line; close(file) }
  $0 == label { skipping = 1; emit(); done = 1; next }
  skipping && /^## / { skipping = 0 }
  !skipping { print }
  END { if (!done) emit() }' "$out" >"$work/out.md"
cp "$work/out.md" "$out"
cat "$section"
