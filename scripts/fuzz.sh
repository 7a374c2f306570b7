#!/usr/bin/env bash
# Runs the fuzz targets (fuzz/) on this machine:
#   scripts/fuzz.sh [seconds]  builds them with clang in build/fuzz and runs each for the given
#                              seconds (default 60), PLEXARO_JOBS of them at once (default 4);
#                              inputs that crash land in fuzz/findings/<target>/ (not kept by git),
#                              new interesting inputs in build/fuzz/corpus/<target>/
#   scripts/fuzz.sh merge      minimises each committed corpus (-merge=1) in place
#   scripts/fuzz.sh seeds      rewrites the seed corpora from the debug build's seed writer
# A crash is mended in the product and its input added to fuzz/corpus/<target>/, where the
# ordinary test run replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."

build_fuzzers() {
  if [ ! -f build/fuzz/build.ninja ]; then
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLEXARO_FUZZ=ON
  fi
  cmake --build build/fuzz --parallel "${PLEXARO_JOBS:-4}" --target plexaro_fuzzers
}

targets() {
  ls fuzz/corpus
}

# ASan and UBSan stop at the first fault; leaks inside system libraries are listed in lsan.supp.
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen

run_one() { # <target> <seconds>
  local target=$1 seconds=$2
  mkdir -p "fuzz/findings/$target" "build/fuzz/corpus/$target"
  # -close_fd_mask=1: the rule engine and the default prompter write to standard output.
  if "build/fuzz/bin/fuzz_$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=3072 -close_fd_mask=1 \
      -artifact_prefix="fuzz/findings/$target/" "build/fuzz/corpus/$target" "fuzz/corpus/$target" \
      >"build/fuzz/$target.log" 2>&1; then
    echo "$target: $(grep -E '^#[0-9]+[[:space:]]+DONE' "build/fuzz/$target.log" | tail -1)"
  else
    echo "$target: FAULT, see build/fuzz/$target.log and fuzz/findings/$target/"
    return 1
  fi
}
export -f run_one

case "${1:-60}" in
  merge)
    build_fuzzers
    for target in $(targets); do
      rm -rf "build/fuzz/merge/$target" && mkdir -p "build/fuzz/merge/$target"
      "build/fuzz/bin/fuzz_$target" -merge=1 -close_fd_mask=1 "build/fuzz/merge/$target" "fuzz/corpus/$target" \
        >"build/fuzz/$target.merge.log" 2>&1
      rm -rf "fuzz/corpus/$target" && mv "build/fuzz/merge/$target" "fuzz/corpus/$target"
      echo "$target: $(ls "fuzz/corpus/$target" | wc -l) inputs"
    done ;;
  seeds)
    [ -f build/debug/build.ninja ] || cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug
    cmake --build build/debug --parallel "${PLEXARO_JOBS:-4}" --target fuzz_seed_maker
    build/debug/bin/fuzz_seed_maker fuzz/corpus ;;
  *[!0-9]*)
    echo "usage: $0 [seconds]|merge|seeds" >&2; exit 2 ;;
  *)
    build_fuzzers
    targets | xargs -P "${PLEXARO_JOBS:-4}" -I{} bash -c 'run_one "$@"' _ {} "$1" ;;
esac
