#!/usr/bin/env bash
# Sets up, builds and starts the wizard in its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
cd build/program
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" ./Pictoria
fi
exec ./Pictoria
