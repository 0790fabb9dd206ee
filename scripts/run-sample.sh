#!/usr/bin/env bash
# Does all set-up, builds, and runs the main job: the program filters the
# bundled sample listing by its automatic run (with or without a display),
# in a scratch folder under the build folder so the repository stays clean.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/runtime-folder.sh"
build=${KOVA_BUILD_DIR:-$root/build}

# The programs only: the tests and fuzz targets are scripts/test.sh's.
bash "$root/scripts/build.sh" --target kovafilter --target kovafilter-cli

work="$build/sample-run"
rm -rf "$work"
mkdir -p "$work"
cp "$root/samples/sample.lst" "$work/"

"$build/src/app/kovafilter" "$work/sample.lst" "IniFile=$work/kovafilter.Ini"

result="$work/sample_lst.lst"
echo "Source:      $work/sample.lst"
echo "Destination: $result"
echo "Settings:    $work/kovafilter.Ini"
echo "--- filtered listing ---"
cat "$result"
