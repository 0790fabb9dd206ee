#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or
# $KOVA_BUILD_DIR): every target, tests included, or only those named by
# --target.
#   build.sh [--target NAME]... [CMAKE_CONFIGURE_OPTION]...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/runtime-folder.sh"
build=${KOVA_BUILD_DIR:-$root/build}

targets=()
while [ "${1:-}" = --target ]; do
  targets+=(--target "$2")
  shift 2
done

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
