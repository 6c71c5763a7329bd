#!/usr/bin/env bash
# Builds and runs the soak: every wizard step ticked 10,000 times and 100 saves in one
# process, failing when resident memory or open descriptors grew. Takes a few minutes.
# Usage: scripts/soak.sh [BUILD_DIR]     (default build/, as the test command leaves it)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/build.ninja" ]; then
  scripts/setup.sh "$build"
fi
cmake --build "$build" --target wizard_soak
exec "$build/soak/wizard_soak"
