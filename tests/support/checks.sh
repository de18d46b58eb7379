# shellcheck shell=sh
# Sourced by test scripts that check results one by one: a scratch folder, removed at exit, and
# check, which says "ok" or "FAIL" of each result and keeps a failure for the exit code.
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
# shellcheck disable=SC2034 # the exit code of the scripts that source this
FAILED=0

check() {  # what, expected, actual
    if [ "$2" != "$3" ]; then
        echo "FAIL $1: expected '$2', got '$3'"
        FAILED=1
    else
        echo "ok   $1: $3"
    fi
}
