#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (ASan + UBSan, coverage in every
# library) into build-fuzz/ (or $ZM_FUZZ_BUILD_DIR) and runs them.
#
#   scripts/fuzz.sh --smoke              the short CTest runs (label fuzz) and the kept regressions
#   scripts/fuzz.sh SECONDS [TARGET...]  fuzz each target for SECONDS
#   scripts/fuzz.sh --runs N [TARGET...] fuzz each target for N executions
#   scripts/fuzz.sh --build              only build the targets
#
# Long runs take one core at low priority, one target after the other, each
# in the fuzzer's own process (-jobs=N would fork workers logging to
# ./fuzz-N.log). New inputs go to fuzz/corpus-work/<target>/ (not versioned;
# fuzz/corpus/<target>/ holds the seeds), findings to
# fuzz/corpus-work/artifacts/<target>/, the output to
# fuzz/corpus-work/logs/<target>-<time>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build_dir=${ZM_FUZZ_BUILD_DIR:-build-fuzz}
targets_all=(fuzz_atol_value fuzz_address_text fuzz_parse_reply fuzz_config_file fuzz_recent_files)

usage() { sed -n '3,15p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }

mode=
limit=
case "${1:-}" in
  --smoke) mode=smoke; shift ;;
  --build) mode=build; shift ;;
  --runs) [[ $# -ge 2 ]] || usage; mode=runs; limit=$2; shift 2 ;;
  ''|-h|--help) usage ;;
  *) [[ $1 =~ ^[0-9]+$ ]] || usage; mode=time; limit=$1; shift ;;
esac
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=("${targets_all[@]}")

scripts/install-deps.sh
cxx=$(command -v clang++-14 || command -v clang++)
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$build_dir" -G Ninja \
  -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags" \
  -DZM_BUILD_TESTS=OFF -DZM_ONLY="core;params;dialogue;config;fuzz" >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target "${targets_all[@]}"

[[ $mode != build ]] || exit 0

export QT_QPA_PLATFORM=offscreen
if [[ $mode == smoke ]]; then
  ctest --test-dir "$build_dir/fuzz" -L fuzz --output-on-failure -j"$(nproc)"
  exit
fi

work=$root/fuzz/corpus-work
status=0
for t in "${targets[@]}"; do
  mkdir -p "$work/$t" "$work/artifacts/$t" "$work/logs"
  if [[ $mode == runs ]]; then
    stop=(-runs="$limit")
  else
    stop=(-max_total_time="$limit")
  fi
  kept=()
  if compgen -G "fuzz/regressions/$t/*" >/dev/null; then
    kept=("fuzz/regressions/$t")
  fi
  echo "== $t"
  log=$work/logs/$t-$(date +%Y%m%d-%H%M%S).log
  # -detect_leaks=0 turns off libFuzzer's leak check after each input (a full
  # heap scan whenever an input ends with more blocks than it began, which Qt's
  # caches make common: it took 90% of the time). LeakSanitizer still checks
  # the whole run at exit, and the smoke tests keep the per-input check.
  # -rss_limit_mb: past half the limit libFuzzer returns all free memory to
  # the system every second; the Qt targets pass 1 GB after a million runs and
  # then spent most of their time faulting pages back in.
  # malloc_context_size=0: no allocation and free stacks are recorded. Their
  # store grew by kilobytes per input with the widgets' deep, varied stacks
  # (most of that 1 GB) and recording them was a third of the time. Every
  # check stays, the quarantine included; a finding is kept and replays with
  # full stacks under the smoke test's default options.
  if ! ASAN_OPTIONS=detect_leaks=1:malloc_context_size=0 LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      nice -n 10 "$build_dir/fuzz/$t" "${stop[@]}" -detect_leaks=0 -rss_limit_mb=4096 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$work/artifacts/$t/" \
        "$work/$t" "fuzz/corpus/$t" "${kept[@]}" >"$log" 2>&1; then
    status=1
    echo "   FAILED: see $log and $work/artifacts/$t/"
  fi
  # The last status line carries the coverage; the final stats the totals.
  grep -E '^#[0-9]+.*(DONE|cov:)' "$log" | tail -1 | sed 's/^/   /' || true
  grep -E 'stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" | sed 's/^/   /' || true
done
exit $status
