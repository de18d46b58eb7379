# shellcheck shell=bash
# Sourced by bash scripts: runs a command as root, through sudo unless the script is root.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
