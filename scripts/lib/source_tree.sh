# shellcheck shell=bash
# Sourced by bash scripts: a copy of the source tree to build a package from.

# Copies the git tree $1's files (tracked ones and new ones not ignored, as they are in the
# working tree; none deleted there) into the existing folder $2.
copy_source_tree() {
  (cd "$1" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
     tar -c --null -T - -f -) |
    tar -x -C "$2"
}
