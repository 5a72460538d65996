#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the
# simulated oscilloscope. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/dependances.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target ondaxis
exec build/src/app/ondaxis --simulateur "$@"
