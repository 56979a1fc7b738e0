#!/usr/bin/env bash
# Fresh machine to playing: installs what is missing, builds, starts the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target zephyran
# The game opens its window on the desktop. Without a display it cannot: say so and show the
# game running headless on a short demo instead.
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" || " $* " == *" --headless "* ]]; then
  exec build/default/src/app/zephyran "$@"
fi
echo "play.sh: no display found, so the game's window cannot open here; running the headless demo." >&2
echo "  Play a script of your own with: build/default/src/app/zephyran --headless SCRIPT" >&2
exec build/default/src/app/zephyran --headless --verbose --data-dir build/demo-data tools/demo.zs
