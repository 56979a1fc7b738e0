#!/usr/bin/env bash
# Builds the game as a web page (build/web/page) and serves it on http://localhost:8080.
# The first run also builds the web libraries from Debian's sources (tools/web/deps.sh).
# PORT=N picks another port.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
export NODE_PATH=/usr/share/nodejs  # Debian's emscripten tools find their modules there
cmake --preset web
cmake --build --preset web
exec /usr/bin/python3 tools/web/serve.py build/web/page --port "${PORT:-8080}"
