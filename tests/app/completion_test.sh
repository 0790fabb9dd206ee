#!/usr/bin/env bash
# Completes kovafilter-cli command lines as bash does, with the completion
# file the build installs, and checks what is offered. Exit 77 (skipped)
# without bash-completion.
#   completion_test.sh COMPLETION_FILE
set -u
library=/usr/share/bash-completion/bash_completion
[ -r "$library" ] || exit 77
# shellcheck source=/dev/null
source "$library"
# shellcheck source=/dev/null
source "$1"
# Only a completion that bash itself runs may change its options.
compopt() { :; }

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
mkdir listings
touch prog.lst kf.Ini

failures=0
# offers WORD... EXPECTED: the sorted offers for the line of WORDs, the last
# one being completed.
offers()
{
    local expected=${*: -1}
    COMP_WORDS=("${@:1:$#-1}")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _kovafilter_cli kovafilter-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
    if [ "$got" != "$expected " ]; then
        echo "completing '${COMP_LINE}': got '$got', expected '$expected '"
        failures=$((failures + 1))
    fi
}

offers kovafilter-cli --rec "--recursive"
offers kovafilter-cli --output- "--output-dir="
offers kovafilter-cli --dry "--dry-run"
offers kovafilter-cli --suf "--suffix="
offers kovafilter-cli --hid "--hidden"
offers kovafilter-cli --output k "kf.Ini"
offers kovafilter-cli -i --backup=nu "numbered"
offers kovafilter-cli -o "" "listings"
offers kovafilter-cli --ini k "kf.Ini"
offers kovafilter-cli --stats j "json"
offers kovafilter-cli -r "" "kf.Ini listings prog.lst"
exit $((failures > 0))
