#!/usr/bin/env bash
# Builds the benchmarks in the test build (build-tests/) and runs them, or only those named:
#   bench/run.sh [check_tree_bench fetch_bench ...]
# toml++ is installed here for check_tree_bench's comparison; the tool never uses it.
set -euo pipefail

package_dir=$(cd "$(dirname "$0")/.." && pwd)
workspace=$(cd "$package_dir/../.." && pwd)
build_dir="$workspace/build-tests"

bash "$package_dir/scripts/install-deps.sh" libtomlplusplus-dev

benches=("$@")
[ ${#benches[@]} -eq 0 ] && benches=(toml_parse_bench check_bench check_tree_bench fetch_bench pack_bench build_bench)

pki_dir="$build_dir/test-pki"
bash "$package_dir/tests/servers/make_test_pki.sh" "$pki_dir"
cmake -S "$package_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DLEXORA_EXTRA_ROOTS_PEM="$pki_dir/ca.pem" >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target "${benches[@]}"
for bench in "${benches[@]}"; do
    echo "== $bench"
    "$build_dir/bench/$bench"
done
