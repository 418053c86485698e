#!/usr/bin/env bash
# Installs what is missing (Debian, as root), builds with the sanitizers and
# runs every test; then builds the benchmarks optimised and runs each briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
install_missing

jobs=$(nproc)
# -g1 keeps the line tables, inlined frames included, so a sanitizer's or a
# crash's backtrace names every file and line as with -g; it leaves out only
# the local variables' descriptions, and compiles about a third faster.
cmake -S . -B build/test -G Ninja -DTARM_SANITIZE=ON -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS="-O1 -g1" -DTARM_BENCH=OFF
# The libraries link only downwards (tools/layers.txt); checked before the long
# build, since the configured graph is all it needs.
bash tools/check-links.sh build/test
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs" --timeout 600

# The build without the windows, as tools/fuzz notes it: configured once and
# only its core, the generator and the fuzz target built (the tests above ran
# the same sources), so a Qt include in the core or an unguarded window
# library fails here.
cmake -S . -B build/nogui -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTARM_GUI=OFF -DTARM_TESTS=OFF \
  -DTARM_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build/nogui -j"$jobs" --target tarm_data tarm_engine tarm_grid gen_school fuzz_archive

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
