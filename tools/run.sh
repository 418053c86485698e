#!/usr/bin/env bash
# Installs what is missing (Debian, as root), builds the program optimised
# into build/run and starts it; it opens its example file Przyklad.tmr.
# Without a display the program runs on a virtual one (xvfb-run).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
install_missing

cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARM_TESTS=OFF -DTARM_BENCH=OFF
cmake --build build/run -j"$(nproc)" --target tarmino
program=build/run/bin/tarmino
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "no display: starting the program on a virtual display (xvfb-run)" >&2
  exec xvfb-run -a "$program" "$@"
fi
exec "$program" "$@"
