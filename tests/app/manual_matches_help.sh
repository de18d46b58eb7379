#!/usr/bin/env bash
# The manual page documents exactly the options --help lists, for the same version, and
# renders without warnings.
set -euo pipefail
program=$1
manual=$2

options_of_help=$("$program" --help | grep -o -- '--[a-z]\+' | sort -u)
options_of_manual=$(sed 's/\\-/-/g' "$manual" | grep -o -- '--[a-z]\+' | sort -u)
if [ "$options_of_help" != "$options_of_manual" ]; then
  echo "options differ between --help and $manual:"
  diff <(echo "$options_of_help") <(echo "$options_of_manual") || true
  exit 1
fi

version=$("$program" --version | awk '{ print $2 }')
grep -q "^\.TH MORVENHAL 6 .* \"morvenhal $version\"" "$manual" || { echo "$manual is not for version $version"; exit 1; }

# man's own failure (no man-db, a groff error) is a failure too, said with what it printed.
status=0
warnings=$(MANWIDTH=80 man -l --warnings "$manual" 2>&1 >/dev/null) || status=$?
[ "$status" -eq 0 ] || { echo "man -l $manual failed with $status: $warnings"; exit 1; }
[ -z "$warnings" ] || { echo "$warnings"; exit 1; }
echo "manual matches --help for morvenhal $version"
