#!/usr/bin/env bash
# Builds the tool with its tests and runs every test.
#   run-tests.sh             a Release build in build-tests/
#   run-tests.sh --sanitize  the same with AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/
# The test build trusts a throwaway certificate authority besides the built-in
# roots, so that the download tests can use loopback HTTPS servers.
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

pki_dir="$build_dir/test-pki"
bash "$package_dir/tests/servers/make_test_pki.sh" "$pki_dir"

jobs=$(nproc)
cmake -S "$package_dir" -B "$build_dir" "${config[@]}" -DLEXORA_EXTRA_ROOTS_PEM="$pki_dir/ca.pem"
cmake --build "$build_dir" -j"$jobs"
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j"$jobs"
