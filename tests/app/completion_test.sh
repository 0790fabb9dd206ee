#!/usr/bin/env bash
# Completes kovafilter-cli command lines as bash does, with the completion
# files the build writes and installs, and checks what is offered; the same
# for fish, and zsh reads its file, where these shells are installed. Exit 77
# (skipped) without bash-completion.
#   completion_test.sh COMPLETION_FOLDER
set -u
library=/usr/share/bash-completion/bash_completion
[ -r "$library" ] || exit 77
completions=$(cd "$1" && pwd)
# shellcheck source=/dev/null
source "$library"
# shellcheck source=/dev/null
source "$completions/kovafilter-cli"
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
offers kovafilter-cli --drop "--drop-after-ctrl-z"
offers kovafilter-cli --output k "kf.Ini"
offers kovafilter-cli -i --backup=nu "numbered"
offers kovafilter-cli --preview --color=a "always auto"
offers kovafilter-cli -o "" "listings"
offers kovafilter-cli --ini k "kf.Ini"
offers kovafilter-cli --stats=j "json"
offers kovafilter-cli -r "" "kf.Ini listings prog.lst"
# As the parser reads them: the word after --stats or --backup is a file; after
# "--" every word is; a value is a value whatever it looks like.
offers kovafilter-cli --stats "" "kf.Ini listings prog.lst"
offers kovafilter-cli -i --backup "" "kf.Ini listings prog.lst"
offers kovafilter-cli -- --rec ""
offers kovafilter-cli -- k "kf.Ini"
offers kovafilter-cli --keywords -- --rec "--recursive"
offers kovafilter-cli -rj 2 --rec "--recursive"
offers kovafilter-cli -rqo l "listings"
offers kovafilter-cli --files-from k "kf.Ini"
offers kovafilter-cli --preserve t "timestamps"
offers kovafilter-cli --keywords --rec ""
# --colour is grep's spelling of --color, with the same values.
offers kovafilter-cli --preview --colo "--color --color= --colour --colour="
offers kovafilter-cli --preview --colour=n "never"

# fish_offers LINE EXPECTED: the sorted offers of fish for the command line.
fish_offers()
{
    local got
    got=$(fish --no-config -c "source $completions/kovafilter-cli.fish; complete -C '$1'" | cut -f1 | sort | tr '\n' ' ')
    if [ "$got" != "$2 " ]; then
        echo "fish completing '$1': got '$got', expected '$2 '"
        failures=$((failures + 1))
    fi
}

if command -v fish >/dev/null; then
    fish_offers "kovafilter-cli --rec" "--recursive"
    fish_offers "kovafilter-cli --stats=" "--stats=json"
    fish_offers "kovafilter-cli --backup=nu" "--backup=numbered"
    fish_offers "kovafilter-cli --stats k" "kf.Ini"
    fish_offers "kovafilter-cli -o " "listings/"
    fish_offers "kovafilter-cli --preserve " "timestamps"
    # The name of an option whose value follows "=", then its values.
    fish_offers "kovafilter-cli --ba" "--backup"
    fish_offers "kovafilter-cli --sta" "--stats"
    fish_offers "kovafilter-cli --preview --col" "--color --colour"
    fish_offers "kovafilter-cli --preview --colour=al" "--colour=always"
fi
if command -v zsh >/dev/null && ! zsh -n "$completions/_kovafilter-cli"; then
    echo "zsh cannot read its completion file"
    failures=$((failures + 1))
fi
exit $((failures > 0))
