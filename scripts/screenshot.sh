#!/usr/bin/env bash
# Regenerates docs/screenshot.png (the main window), docs/screenshot-keywords.png
# (the keyword editor), docs/screenshot-job.png (a job running),
# docs/screenshot-dark.png (both windows on a dark desktop) and
# docs/screenshot-preview.png (Aperçu on the sample listing) and
# docs/screenshot-preview-scale2.png (Aperçu at scale 2 on a 1280 x 800
# screen), drawn off screen from the real windows.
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
# At scale 2 on a 1280 x 800 screen, only Aperçu is kept.
scaled=$(mktemp -d)
trap 'rm -rf "$scaled"' EXIT
QT_QPA_PLATFORM="offscreen:configfile=$root/tests/ui/screen1280x800.json" QT_SCALE_FACTOR=2 \
  "$build/tests/ui/kova_screenshot" "$scaled/main.png" "$scaled/keywords.png" "$scaled/job.png" "$scaled/dark.png" \
  "$docs/screenshot-preview-scale2.png"
echo "Wrote $docs/screenshot.png, screenshot-keywords.png, screenshot-job.png, screenshot-dark.png, screenshot-preview.png and screenshot-preview-scale2.png"
