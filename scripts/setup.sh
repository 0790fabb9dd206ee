#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build, run and test the project;
# with --clang also clang and its libFuzzer and sanitizer runtimes, for the fuzz
# build. A quick no-op when everything is already there.
set -euo pipefail

packages=(
  cmake g++ make
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils appstream fonts-dejavu-core
  dpkg-dev file lintian
  help2man locales bash-completion zsh fish
  dos2unix
)
if [ "${1:-}" = --clang ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
