#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
./tools/build.sh
exec ./build/ironarm "$@"
