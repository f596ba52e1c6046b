#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default: build). Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${BUILD_DIR:-build}"
extra=()
# CI treats every warning as an error.
[ -n "${CI:-}" ] && extra+=(-DIRONARM_WERROR=ON)
cmake -S . -B "$dir" "${extra[@]}" "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
