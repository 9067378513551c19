#!/usr/bin/env bash
# Builds the fuzz harnesses of fuzz/ with clang and libFuzzer into
# build-fuzz/ and runs each for SECONDS (default 60) over its seed corpus
# (fuzz/corpus/NAME, kept in the repository) and what earlier runs found
# (build-fuzz/corpus/NAME). An input that makes a harness fail is kept in
# build-fuzz/faults/NAME/; it belongs in the tests as a regression case.
#   scripts/fuzz.sh [SECONDS] [NAME...]
# FUZZ_PARALLEL=1 runs the harnesses at once instead of one after another.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
if [ $# -gt 0 ]; then names=("$@"); else names=(); for f in fuzz/*.cpp; do names+=("$(basename "$f" .cpp)"); done; fi

# Only the harnesses that run are built: the programs and resource files of
# this tree are not needed for fuzzing.
targets=()
for name in "${names[@]}"; do targets+=("fuzz_$name"); done
mkdir -p build-fuzz
if ! { CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBILO_FUZZ=ON &&
       cmake --build build-fuzz -j "${FUZZ_BUILD_JOBS:-$(nproc)}" --target "${targets[@]}"; } >build-fuzz/build.log 2>&1; then
  tail -30 build-fuzz/build.log
  echo "fuzz: the harnesses did not build (build-fuzz/build.log)" >&2
  exit 1
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_one() {
  local name=$1
  mkdir -p "build-fuzz/corpus/$name" "build-fuzz/faults/$name"
  "build-fuzz/bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/faults/$name/" "build-fuzz/corpus/$name" "fuzz/corpus/$name" \
    >"build-fuzz/fuzz_$name.log" 2>&1
  local status=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/fuzz_$name.log" | grep -o '[0-9]*$')
  if [ $status -eq 0 ]; then
    echo "fuzz_$name: ${runs:-?} inputs in ${seconds}s, no fault"
  else
    echo "fuzz_$name: FAULT (exit $status), see build-fuzz/fuzz_$name.log and build-fuzz/faults/$name/"
  fi
  return $status
}

failed=0
if [ "${FUZZ_PARALLEL:-0}" = 1 ]; then
  pids=()
  for name in "${names[@]}"; do run_one "$name" & pids+=($!); done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
else
  for name in "${names[@]}"; do run_one "$name" || failed=1; done
fi
exit $failed
