#!/usr/bin/env bash
# Installs the Debian packages of FOLDER with dpkg, as a user of them would,
# checks where the window program keeps its settings, as root and as nobody,
# then purges them. Nothing may be read or written in /usr/bin: a settings
# file named without a folder lies in the user's configuration folder, and a
# file found beside the installed program is nobody's. Needs root; exits 77
# (skipped) otherwise, or when the window program was not packaged.
#   installed_packages_test.sh FOLDER
set -euo pipefail
folder=$1
if [[ $(id -u) != 0 ]]; then
  echo "installed packages test: needs root" >&2
  exit 77
fi
shopt -s nullglob
debs=("$folder"/kovafilter_*.deb "$folder"/kovafilter-cli_*.deb)
if [[ ${#debs[@]} != 2 ]]; then
  echo "installed packages test: no window program among ${debs[*]}" >&2
  exit 77
fi

work=$(mktemp -d)
chmod 755 "$work"
cleanup() {
  rm -f /usr/bin/kovafilter.Ini /usr/bin/other.Ini
  dpkg --purge kovafilter kovafilter-cli >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "installed packages test: $*" >&2
  exit 1
}

dpkg --install "${debs[@]}" >/dev/null

# Runs the installed window program without a display, as USER (root or
# nobody) with HOME set to the user's scratch home.
run_as() {
  local user=$1
  shift
  setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups \
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME \
    "HOME=$work/$user" /usr/bin/kovafilter "$@"
}

for user in root nobody; do
  mkdir -p "$work/$user/files"
  printf 'a ; \\ROUT: b\r\n' > "$work/$user/files/prog.lst"
  chown -R "$user" "$work/$user"
  (cd "$work/$user/files" && run_as "$user" prog.lst IniFile=kovafilter.Ini 2>/dev/null) ||
    fail "$user: the automatic run failed"
  [[ -e $work/$user/files/prog_lst.lst ]] || fail "$user: no result"
  [[ -e $work/$user/.config/kovafilter/kovafilter.Ini ]] ||
    fail "$user: IniFile=kovafilter.Ini is not in the user's configuration folder"
  [[ ! -e /usr/bin/kovafilter.Ini ]] || fail "$user: IniFile=kovafilter.Ini wrote /usr/bin/kovafilter.Ini"
done

# A file put beside the installed program is read by nobody.
printf '[KOVAFILTER]\r\nNew file ext=.bad\r\n' > "$work/planted"
cp "$work/planted" /usr/bin/kovafilter.Ini
cp "$work/planted" /usr/bin/other.Ini
for user in root nobody; do
  for settings in "" IniFile=other.Ini; do
    help=$(cd "$work/$user/files" && run_as "$user" --help $settings)
    [[ $help == *$'\nIci : '"$work/$user/.config/kovafilter/"* ]] ||
      fail "$user ($settings): --help names another settings file: ${help##*Ici : }"
    (cd "$work/$user/files" && run_as "$user" prog.lst $settings 2>/dev/null) ||
      fail "$user ($settings): the automatic run failed"
    [[ ! -e $work/$user/files/prog_lst.bad ]] || fail "$user ($settings): read a settings file in /usr/bin"
  done
done
cmp -s "$work/planted" /usr/bin/kovafilter.Ini && cmp -s "$work/planted" /usr/bin/other.Ini ||
  fail "a settings file in /usr/bin was written"
echo "installed packages test: passed"
