#!/usr/bin/env bash
# Fresh machine to a full test run: installs what is missing, builds everything (the desktop
# program and the web page), runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset default
cmake --build --preset default
# The web page, which the browser tests load (its libraries are built once, then cached).
export NODE_PATH=/usr/share/nodejs
cmake --preset web
cmake --build --preset web
ctest --preset default
