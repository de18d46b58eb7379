#!/usr/bin/env bash
# The product folders stand on floors, and a file includes only from its own folder or from a
# lower floor: no include runs upwards, none runs sideways between folders of one floor (so the
# live intro and the recorder include nothing of each other), and no two folders include each
# other. Prints every include that breaks this and exits 1 if there is one.
#   folder_layers.sh [source tree]
set -u
cd "${1:-$(dirname "$0")/../..}" || exit 2

# floor of each product folder; higher floors build on lower ones
declare -A floor=(
  [platform]=0
  [textures]=1 [sound]=1 [options]=1
  [scene]=2
  [app]=3 [capture]=3
)

broken=0
for folder in "${!floor[@]}"; do
  [ -d "$folder" ] || { echo "no folder $folder" >&2; broken=1; continue; }
  while IFS=: read -r file line target; do
    to=${target%%/*}
    [ "$to" = "$folder" ] && continue
    if [ -z "${floor[$to]+set}" ]; then
      echo "$file:$line includes $target, from outside the product folders"
      broken=1
    elif [ "${floor[$to]}" -ge "${floor[$folder]}" ]; then
      echo "$file:$line includes $target: $to is not below $folder"
      broken=1
    fi
  done < <(grep -rnoE --include='*.cpp' --include='*.h' '^#include "[a-z_]+/[^"]+"' "$folder" |
           sed -E 's/#include "([^"]+)"/\1/')
done
exit $broken
