#!/usr/bin/env bash
# Installs what is missing, checks the layering, builds everything with AddressSanitizer and UBSan,
# runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build="${VT_TEST_BUILD:-$root/build-test}"
jobs="${VT_JOBS:-$(nproc)}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVT_SANITIZE=ON -DVT_BUILD_BENCH=ON
# Includes against the libraries' links, before anything is compiled.
"$root/scripts/check-layers.sh" "$build"
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
if [[ -x "$root/scripts/fuzz-smoke.sh" ]]; then "$root/scripts/fuzz-smoke.sh"; fi
