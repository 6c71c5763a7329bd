#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: once plain, once under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/setup.sh build
ctest --test-dir build --output-on-failure -j "$jobs"

scripts/setup.sh build-sanitize -DPICTORIA_SANITIZE=ON -DPICTORIA_BENCH=OFF
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
