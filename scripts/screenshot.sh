#!/usr/bin/env bash
# Regenerates docs/screenshot.png from the real main window, drawn off screen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KOVA_BUILD_DIR:-$root/build}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target kova_screenshot
QT_QPA_PLATFORM=offscreen "$build/tests/ui/kova_screenshot" "$root/docs/screenshot.png"
echo "Wrote $root/docs/screenshot.png"
