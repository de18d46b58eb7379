# What the web build's scripts share: running as root, apt-get that waits for apt's lock,
# and installing only the Debian packages that are missing. Sourced, not run.

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# apt-get as root; waits up to 10 min for another apt or dpkg to let go of its lock. dpkg's
# lock has apt's own timeout; the package lists' lock (apt-get update) has none, so retry.
apt_get() {
  local log waited=0
  log=$(mktemp)
  until as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$log"; do
    if ! grep -q 'Could not get lock' "$log" || [ "$waited" -ge 600 ]; then
      cat "$log" >&2
      rm -f "$log"
      return 1
    fi
    [ "$waited" -gt 0 ] || echo "Waiting for apt's lock..." >&2
    sleep 5
    waited=$((waited + 5))
  done
  cat "$log" >&2
  rm -f "$log"
}

is_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

install_missing() {
  local missing=() package
  for package in "$@"; do is_installed "$package" || missing+=("$package"); done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing: ${missing[*]}" >&2
  apt_get update -q >/dev/null
  apt_get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
}
