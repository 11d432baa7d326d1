#!/usr/bin/env bash
# Fuzzes the tool's readers and writers: builds the libFuzzer targets of fuzz/ with clang 19 under
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/, then runs each target for a bounded
# time over a scratch copy of its committed inputs (fuzz/corpus/<target>/ and fuzz/regressions/<target>/).
#   run-fuzz.sh [seconds]   seconds per target: the argument, else $LEXORA_FUZZ_SECONDS, else 30
# Any finding fails the run, after every target has run; the input that caused it stays in
# build-fuzz/fuzz-runs/<target>/findings/ and its path is printed. What a run adds to its scratch
# corpus is never written back to the committed one.
set -euo pipefail

package_dir=$(cd "$(dirname "$0")/.." && pwd)
workspace=$(cd "$package_dir/../.." && pwd)
seconds=${1:-${LEXORA_FUZZ_SECONDS:-30}}

bash "$package_dir/scripts/install-deps.sh" clang-19 libclang-rt-19-dev
if ! command -v clang++-19 >/dev/null; then
    echo "clang++-19 is missing (Debian packages clang-19 and libclang-rt-19-dev)" >&2
    exit 1
fi

build_dir="$workspace/build-fuzz"
jobs=$(nproc)
cmake -S "$package_dir" -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++-19 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DLEXORA_FUZZ=ON
cmake --build "$build_dir" -j"$jobs"

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
for corpus in "$package_dir"/fuzz/corpus/*/; do
    target=$(basename "$corpus")
    run_dir="$build_dir/fuzz-runs/$target"
    rm -rf "$run_dir"
    mkdir -p "$run_dir/corpus" "$run_dir/findings"
    cp -R "$corpus." "$run_dir/corpus/"
    regressions="$package_dir/fuzz/regressions/$target"
    if [ -d "$regressions" ]; then cp -R "$regressions/." "$run_dir/corpus/"; fi

    echo "== $target: fuzzing for ${seconds}s"
    if "$build_dir/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
           -print_final_stats=1 -artifact_prefix="$run_dir/findings/" "$run_dir/corpus" \
           >"$run_dir/log" 2>&1; then
        grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' "$run_dir/log" || true
    else
        # The report without libFuzzer's progress lines.
        grep -v -E '^#[0-9]+' "$run_dir/log" || true
        for finding in "$run_dir"/findings/*; do
            if [ -e "$finding" ]; then echo "$target: finding in $finding"; fi
        done
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzzing found faults in: ${failed[*]} (the logs are in $build_dir/fuzz-runs/<target>/log)" >&2
    exit 1
fi
echo "fuzzing: no findings"
