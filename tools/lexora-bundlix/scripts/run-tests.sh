#!/usr/bin/env bash
# Builds the tool with its tests and runs every test.
#   run-tests.sh             a Release build in build-tests/
#   run-tests.sh --sanitize  the same with AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/
set -euo pipefail

package_dir=$(cd "$(dirname "$0")/.." && pwd)
workspace=$(cd "$package_dir/../.." && pwd)

bash "$package_dir/scripts/install-deps.sh"

if [ "${1:-}" = "--sanitize" ]; then
    build_dir="$workspace/build-asan"
    config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXORA_SANITIZE=ON)
    export ASAN_OPTIONS="abort_on_error=1:detect_stack_use_after_return=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
    build_dir="$workspace/build-tests"
    config=(-DCMAKE_BUILD_TYPE=Release)
fi

jobs=$(nproc)
cmake -S "$package_dir" -B "$build_dir" "${config[@]}"
cmake --build "$build_dir" -j"$jobs"
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j"$jobs"
