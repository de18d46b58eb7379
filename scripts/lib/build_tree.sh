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
