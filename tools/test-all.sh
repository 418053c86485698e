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
# The libraries link only downwards (tools/layers.txt); checked before the long
# build, since the configured graph is all it needs.
bash tools/check-links.sh build/test
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs" --timeout 600

# Benchmarks: optimised, no sanitizers; only their own targets are built, and
# each runs once briefly so it keeps working (the figures come from full runs;
# the limit-size cases take seconds to set up and are left to those runs).
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARM_TESTS=OFF -DTARM_BENCH=ON
benches=$(cd bench && ls bench_*.cpp | sed 's/\.cpp$//')
cmake --build build/bench -j"$jobs" --target $benches
for b in $benches; do
  echo "== $b (brief run)"
  QT_QPA_PLATFORM=offscreen build/bench/bench/$b --benchmark_min_time=0.01 \
    --benchmark_filter='-.*[Ll]imit.*' >/dev/null
done
echo "all tests passed"
