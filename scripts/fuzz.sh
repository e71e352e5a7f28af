#!/usr/bin/env bash
# Builds every libFuzzer target with clang under ASan and UBSan, replays each
# corpus (seeds plus the inputs that once crashed), then fuzzes each target for
# a bounded time. Any crash, leak or sanitizer report fails the run and leaves
# the input in build-fuzz/artifacts/.
#   FUZZ_SECONDS  time to fuzz each target after the replay (default 20; 0 replays only)
# A target run by hand writes its artifacts into the current folder unless
# given -artifact_prefix=build-fuzz/artifacts/<name>- (see fuzz/README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${FUZZ_SECONDS:-20}
build=${FUZZ_BUILD_DIR:-build-fuzz}

cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -gline-tables-only" \
  -DCMAKE_CXX_COMPILER=clang++-14 \
  -DVELMOR_BUILD_FUZZERS=ON >/dev/null
cmake --build "$build" --target velmor_fuzzers -j "${JOBS:-$(nproc)}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan_suppressions.txt
export QT_QPA_PLATFORM=offscreen
mkdir -p "$build/artifacts"
export root seconds build

# One target: replay its corpus, then fuzz it. Targets run side by side, one
# per core, since each libFuzzer run uses a single thread.
fuzz_one() {
  source=$1
  name=$(basename "$source" .cpp)
  dir=$(dirname "$source")
  binary="$build/fuzz/$name"
  [ -x "$binary" ] || { echo "fuzz: $name was not built" >&2; return 1; }
  seeds="$build/corpus/$name/seeds"
  work="$build/corpus/$name/work"
  rm -rf "$seeds"; mkdir -p "$seeds" "$work"
  stem=${name%_fuzz}
  seed_list="$dir/$stem.seeds"
  [ -f "$seed_list" ] || seed_list="$dir/$name.seeds"
  if [ -f "$seed_list" ]; then
    while IFS= read -r pattern; do
      [ -z "$pattern" ] || [ "${pattern#\#}" != "$pattern" ] && continue
      # Globs are the project's own lines, expanded without running anything.
      for file in $root/$pattern; do
        [ -f "$file" ] && cp "$file" "$seeds/$(echo "$file" | md5sum | cut -c1-16)-$(basename "$file")"
      done
    done < "$seed_list"
  fi
  for crashes in "$dir/corpus/$stem" "$dir/corpus/$name"; do
    if [ -d "$crashes" ]; then cp "$crashes"/* "$seeds/" 2>/dev/null || true; fi
  done
  echo "fuzz: $name: replaying $(ls "$seeds" | wc -l) inputs"
  if ! "$binary" -runs=0 -rss_limit_mb=4096 -timeout=30 -artifact_prefix="$build/artifacts/$name-" "$seeds" >"$build/$name.replay.log" 2>&1; then
    echo "fuzz: $name failed on its corpus:" >&2; tail -40 "$build/$name.replay.log" >&2; return 1
  fi
  if [ "$seconds" -gt 0 ]; then
    echo "fuzz: $name: fuzzing for ${seconds}s"
    if ! "$binary" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=30 -max_len=1048576 \
        -artifact_prefix="$build/artifacts/$name-" "$work" "$seeds" >"$build/$name.fuzz.log" 2>&1; then
      echo "fuzz: $name found a fault:" >&2; tail -60 "$build/$name.fuzz.log" >&2; return 1
    fi
  fi
}
export -f fuzz_one

status=0
find fuzz -name '*_fuzz.cpp' | sort | xargs -P "${JOBS:-$(nproc)}" -I{} bash -c 'fuzz_one "$1"' _ {} || status=1
exit $status
