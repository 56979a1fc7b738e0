#!/usr/bin/env bash
# Fresh machine to playing: installs what is missing, builds, starts the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target zephyran
# The windowed front-end is not built yet: show the game running headless on a short demo.
exec build/default/src/app/zephyran --headless --verbose --data-dir build/demo-data tools/demo.zs
