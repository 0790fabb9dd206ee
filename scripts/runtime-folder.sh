# Sourced by the scripts that start the programs. Qt warns at every start of
# a program when XDG_RUNTIME_DIR is not set (a fresh machine, a container, a
# CI runner); there the script gives its programs a private runtime folder,
# removed when the script ends.
if [[ -z ${XDG_RUNTIME_DIR:-} || ! -d $XDG_RUNTIME_DIR ]]; then
  XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kovafilter-runtime.XXXXXX")
  export XDG_RUNTIME_DIR
  trap 'rm -rf -- "$XDG_RUNTIME_DIR"' EXIT
fi
