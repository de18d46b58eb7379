#!/usr/bin/env bash
# No file of the project's own sources includes itself through others, and no folder does
# either: neither the graph of their `#include "..."` lines nor the graph of the folders those
# lines join (subfolders each on their own, platform/window apart from platform) has a cycle.
# Each include is resolved as the compiler resolves it (beside the including file first, then
# from the source tree's root); an include of a header from outside the tree (a library's, a
# generated one) is no edge. Prints each cycle as "a -> b -> a" and exits 1 if there is one.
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

# Prints each cycle of the graph read from standard input, "from to" pairs, and succeeds if it
# printed one. tsort ignores a pair of one node twice, so a node on itself is found apart.
print_cycles() {
  local graph from to found=1
  graph=$(cat)
  while read -r from to; do
    if [ "$from" = "$to" ]; then
      echo "$1 cycle: $from -> $to"
      found=0
    fi
  done <<<"$graph"
  # tsort names the nodes of each cycle it breaks, in order, one "tsort: NODE" line each
  local report
  report=$(tsort <<<"$graph" 2>&1 >/dev/null)
  if [ -n "$report" ]; then
    awk -v kind="$1" '
      /input contains a loop/ { if (n) print line " -> " first; n = 0; next }
      { sub(/^tsort: /, ""); if (n++) line = line " -> " $0; else { first = $0; line = kind " cycle: " $0 } }
      END { if (n) print line " -> " first }' <<<"$report"
    found=0
  fi
  return $found
}

graph=$(edges) || exit 2
cycles=0
print_cycles include <<<"$graph" && cycles=1
# the folders each include joins, without a folder's includes of its own files
awk '{ from = $1; to = $2; sub(/\/[^\/]*$/, "", from); sub(/\/[^\/]*$/, "", to)
       if (from != to) print from, to }' <<<"$graph" | sort -u | print_cycles folder && cycles=1
exit $cycles
