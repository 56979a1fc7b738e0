#!/usr/bin/env bash
# Fresh machine to playing: installs what is missing, builds, starts the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target zephyran
exec build/default/src/app/zephyran "$@"
