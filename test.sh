#!/usr/bin/env bash
# Fresh machine to a full test run: installs what is missing, builds everything, runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset default
cmake --build --preset default
ctest --preset default
