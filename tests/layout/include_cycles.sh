#!/usr/bin/env bash
# No file of the project's own sources includes itself through others: the graph of their
# `#include "..."` lines has no cycle. Each include is resolved as the compiler resolves it
# (beside the including file first, then from the source tree's root); an include of a header
# from outside the tree (a library's, a generated one) is no edge. Prints each cycle as
# "a -> b -> a" and exits 1 if there is one.
#   include_cycles.sh [source tree]
set -u
cd "${1:-$(dirname "$0")/../..}" || exit 2
export LC_ALL=C  # tsort's messages, read below, untranslated

# every folder that holds the project's own C and C++ sources
folders=(app bench capture fuzz options platform scene sound tests textures tools web)

# "including included" pairs, one a line, the form tsort reads
edges() {
  local file line target
  while IFS=: read -r file line target; do
    if [ -f "$(dirname "$file")/$target" ]; then
      target=$(realpath -m --relative-to=. "$(dirname "$file")/$target")
    elif [ ! -f "$target" ]; then
      continue
    fi
    if [[ "$file$target" =~ [[:space:]] ]]; then
      echo "$file:$line: a blank in a file name, which tsort would split on" >&2
      exit 2
    fi
    echo "$file $target"
  done < <(grep -rnoE --include='*.c' --include='*.cpp' --include='*.h' \
                '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "${folders[@]}" |
           sed -E 's/^([^:]+:[0-9]+:)[^"]*"([^"]+)"/\1\2/')
}

graph=$(edges) || exit 2
cycles=0
# tsort ignores a pair of one file twice, so an include of itself is found here
while read -r file target; do
  if [ "$file" = "$target" ]; then
    echo "include cycle: $file -> $file"
    cycles=1
  fi
done <<<"$graph"
# tsort names the files of each cycle it breaks, in order, one "tsort: FILE" line each
report=$(tsort <<<"$graph" 2>&1 >/dev/null)
if [ -n "$report" ]; then
  awk '/input contains a loop/ { if (n) print line " -> " first; n = 0; next }
       { sub(/^tsort: /, ""); if (n++) line = line " -> " $0; else { first = $0; line = "include cycle: " $0 } }
       END { if (n) print line " -> " first }' <<<"$report"
  cycles=1
fi
exit $cycles
