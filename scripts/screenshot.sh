#!/usr/bin/env bash
# Regenerates docs/screenshot.png (the main window), docs/screenshot-keywords.png
# (the keyword editor), docs/screenshot-job.png (a job running),
# docs/screenshot-dark.png (both windows on a dark desktop) and
# docs/screenshot-preview.png (Aperçu on the sample listing), drawn off screen
# from the real windows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/runtime-folder.sh"
build=${KOVA_BUILD_DIR:-$root/build}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target kova_screenshot
docs=$root/docs
QT_QPA_PLATFORM=offscreen "$build/tests/ui/kova_screenshot" \
  "$docs/screenshot.png" "$docs/screenshot-keywords.png" "$docs/screenshot-job.png" "$docs/screenshot-dark.png" \
  "$docs/screenshot-preview.png"
echo "Wrote $docs/screenshot.png, screenshot-keywords.png, screenshot-job.png, screenshot-dark.png and screenshot-preview.png"
