#!/usr/bin/env bash
# Installs what is missing (Debian, as root), builds with the sanitizers and
# runs every test; then builds the benchmarks optimised and runs each briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
install_missing

jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DTARM_SANITIZE=ON -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS="-O1 -g" -DTARM_BENCH=OFF
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs" --timeout 600

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARM_TESTS=OFF -DTARM_BENCH=ON
cmake --build build/bench -j"$jobs"
if [ -d build/bench/bench ]; then
  for b in build/bench/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "== $b (brief run)"
    "$b" --benchmark_min_time=0.01 >/dev/null
  done
fi
echo "all tests passed"
