# shellcheck shell=bash
# Sourced by the package tests (as root): a fresh, minimal Debian 12 to work in, a copy of a
# debootstrap'd chroot made once and cached, with this machine's Debian 12 archives as its apt
# sources. Needs debootstrap the first time and the network path to the mirror every time.
# Source scripts/lib/private_x.sh first: the chroot is unmounted and removed at exit.

CHROOT_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/morvenhal/debian12-chroot"
CHROOT_WORK=""
CHROOT=""

chroot_fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs a command as root in the chroot with a clean environment.
in_root() {
  chroot "$CHROOT" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}

remove_chroot() {
  local mount
  for mount in tmp/.X11-unix dev proc; do
    mountpoint -q "$CHROOT/$mount" 2>/dev/null && umount -l "$CHROOT/$mount"
  done
  rm -rf --one-file-system "$CHROOT_WORK"
}

# Makes a fresh chroot in a new scratch folder, sets CHROOT to it and runs apt-get update
# there; its apt log is "$CHROOT_WORK/apt.log".
make_fresh_chroot() {
  local sources mirror
  # The Debian 12 archives of this machine's own apt sources (release, updates, security).
  sources=$(apt-get indextargets --format '$(REPO_URI) $(CODENAME)' 'Origin: Debian' 'Created-By: Packages' |
            awk '$2 ~ /^bookworm/' | sort -u)
  mirror=$(awk '$2 == "bookworm" { print $1 }' <<<"$sources" | awk 'NR == 1')
  [ -n "$mirror" ] || chroot_fail "no Debian 12 mirror in this machine's apt sources (or no apt-get update yet)"

  CHROOT_WORK="$(mktemp -d)"
  CHROOT="$CHROOT_WORK/root"
  at_exit remove_chroot
  if [ ! -d "$CHROOT_CACHE" ]; then
    echo "Making the Debian 12 chroot once, from $mirror"
    rm -rf "$CHROOT_CACHE.partial"
    mkdir -p "$(dirname "$CHROOT_CACHE")"
    debootstrap --variant=minbase bookworm "$CHROOT_CACHE.partial" "$mirror" >"$CHROOT_WORK/debootstrap.log" 2>&1 ||
      { tail -n 20 "$CHROOT_WORK/debootstrap.log"; chroot_fail "debootstrap failed"; }
    mv "$CHROOT_CACHE.partial" "$CHROOT_CACHE"
  fi

  # Every run starts from a copy, so the cache stays fresh.
  cp -a "$CHROOT_CACHE" "$CHROOT"
  mount -t proc proc "$CHROOT/proc"
  mount --bind /dev "$CHROOT/dev"
  cp /etc/resolv.conf "$CHROOT/etc/resolv.conf"
  awk '{ print "deb " $1 " " $2 " main" }' <<<"$sources" >"$CHROOT/etc/apt/sources.list"
  in_root apt-get update -q >"$CHROOT_WORK/apt.log" 2>&1 ||
    { tail -n 20 "$CHROOT_WORK/apt.log"; chroot_fail "apt-get update failed"; }
}

# The packages installed in the chroot, one a line, sorted.
chroot_packages() { in_root dpkg-query -W -f '${Package}\n' | sort; }
