# shellcheck shell=bash
# Sourced by bash scripts: Debian packages, looked up and installed as root.
. "$(dirname "${BASH_SOURCE[0]}")/as_root.sh"

package_installed() {
  [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]
}

# Seconds to wait for another apt or dpkg (an update running in the background, say) to let go
# of its lock before giving up.
APT_LOCK_WAIT=300

# apt-get update takes the package lists' lock without waiting (DPkg::Lock::Timeout covers
# dpkg's lock only), so it is tried again every 5 s while another process holds that lock.
update_package_lists() {
  local output waited=0
  until output=$(as_root apt-get -q update 2>&1); do
    if ! grep -q 'Could not get lock' <<<"$output" || [ "$waited" -ge "$APT_LOCK_WAIT" ]; then
      echo "$output" >&2
      return 1
    fi
    [ "$waited" -gt 0 ] || echo "Waiting up to $APT_LOCK_WAIT s for another process to release apt's lock" >&2
    sleep 5
    waited=$((waited + 5))
  done
  echo "$output"
}

# Installs the packages named, without the ones they only recommend.
install_packages() {
  echo "Installing: $*"
  update_package_lists
  # Through env: sudo clears the caller's environment.
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$APT_LOCK_WAIT" \
    install -y --no-install-recommends "$@"
}

# Installs those of the packages named that are not installed yet; nothing when all are.
install_missing_packages() {
  local package missing=()
  for package in "$@"; do package_installed "$package" || missing+=("$package"); done
  [ ${#missing[@]} -eq 0 ] || install_packages "${missing[@]}"
}
