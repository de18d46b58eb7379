# shellcheck shell=bash
# Sourced by bash scripts run from the tree's top: builds programs into build/ with only their
# own packages installed.

# Builds the targets named. A tree configured for the first time leaves the tests out (their
# libraries need not be installed); a tree configured before keeps its choice.
build_programs() {
  if [ -f build/CMakeCache.txt ]; then
    scripts/build "$@"
  else
    scripts/build -DBUILD_TESTING=OFF "$@"
  fi
}

# A cross tree configured against another prefix of libraries (other versions, removed since)
# cannot configure again, as CMake's cache holds the paths it found there: removes it. Prints
# the removed tree's choice of tests (its BUILD_TESTING), nothing where the tree stays.
#   remove_tree_of_other_libraries <tree> <cache variable of the prefix> <prefix>
remove_tree_of_other_libraries() {
  local cache=$1/CMakeCache.txt
  [ -f "$cache" ] || return 0
  [ "$(sed -n "s/^$2:[A-Z]*=//p" "$cache")" != "$3" ] || return 0
  sed -n 's/^BUILD_TESTING:BOOL=//p' "$cache"
  rm -rf "$1"
}
