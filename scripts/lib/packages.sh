# shellcheck shell=bash
# Sourced by bash scripts: Debian packages, looked up and installed as root.
. "$(dirname "${BASH_SOURCE[0]}")/as_root.sh"

package_installed() {
  [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]
}

# Installs the packages named, without the ones they only recommend.
install_packages() {
  echo "Installing: $*"
  as_root apt-get update
  # Through env: sudo clears the caller's environment.
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$@"
}

# Installs those of the packages named that are not installed yet; nothing when all are.
install_missing_packages() {
  local package missing=()
  for package in "$@"; do package_installed "$package" || missing+=("$package"); done
  [ ${#missing[@]} -eq 0 ] || install_packages "${missing[@]}"
}
