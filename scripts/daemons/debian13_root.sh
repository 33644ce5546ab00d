#!/usr/bin/env bash
# The Debian 13 root the second generation of daemon fixtures runs in: qbittorrent-nox 5.x,
# transmission-daemon 4.x and aria2 1.37 from Debian 13's packages, made once with debootstrap
# from the machine's own Debian mirror and shared by every checkout on the machine.
#
# Usage: debian13_root.sh ensure   builds the root unless a complete one is there; prints its path
#        debian13_root.sh path     prints the path of the complete root; fails when there is none
#        debian13_root.sh versions prints the daemons' package versions recorded when it was made
#
# Where: $MORVIK_DEBIAN13_ROOT, else ${XDG_CACHE_HOME:-$HOME/.cache}/morvik/debian13-root.
# Mirror: $MORVIK_DEBIAN_MIRROR, else the first Debian URI of the machine's apt sources.
# The root is built in a folder beside it and renamed into place once complete, so a run that
# was interrupted leaves nothing that is taken for a root; the next `ensure` removes the
# leftover. One lock beside the root makes concurrent runs wait for one build.
set -euo pipefail

root=${MORVIK_DEBIAN13_ROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/morvik/debian13-root}
mark=$root/.morvik-complete
packages=(qbittorrent-nox transmission-daemon aria2)

die() {
  echo "debian13-root: $*" >&2
  exit 1
}

# The first Debian archive URI of the apt sources (deb822 first, then the one-line format).
mirror() {
  local uri
  if [ -n "${MORVIK_DEBIAN_MIRROR:-}" ]; then
    printf '%s' "$MORVIK_DEBIAN_MIRROR"
    return
  fi
  uri=$(awk '/^URIs:/ { for (i = 2; i <= NF; i++) if ($i !~ /security/) { print $i; exit } }' \
    /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  if [ -z "$uri" ]; then
    uri=$(awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' \
      /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true)
  fi
  [ -n "$uri" ] || die "no Debian mirror in the apt sources; set MORVIK_DEBIAN_MIRROR"
  printf '%s' "$uri"
}

# Unmounts whatever an interrupted build left mounted below DIR (debootstrap mounts /proc and
# /sys there), deepest first; fails when something stays mounted.
unmount_below() {
  local dir=$1 m
  local -a mounts
  mapfile -t mounts < <(awk -v d="$dir/" 'index($5, d) == 1 { print $5 }' /proc/self/mountinfo | sort -r)
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || umount -l "$m" || true; done
  ! awk -v d="$dir/" 'index($5, d) == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo
}

# Removes an unfinished root, never crossing into another file system.
remove_tree() {
  local dir=$1
  [ -e "$dir" ] || return 0
  unmount_below "$dir" || die "$dir still has mounts below it; not removed"
  rm -rf --one-file-system -- "$dir"
}

build() {
  local work=$root.build mirror_uri started
  command -v debootstrap >/dev/null || die "debootstrap is missing (bash scripts/setup.sh)"
  [ "$(id -u)" -eq 0 ] || die "building the root needs root (debootstrap, chroot)"
  started=$(date +%s)
  remove_tree "$work"
  remove_tree "$root"
  mkdir -p "$(dirname "$root")"
  mirror_uri=$(mirror)
  echo "debian13-root: debootstrap trixie from $mirror_uri into $work" >&2
  debootstrap --variant=minbase trixie "$work" "$mirror_uri" >"$root.build.log" 2>&1 ||
    die "debootstrap failed (log: $root.build.log)"
  cp /etc/resolv.conf "$work/etc/resolv.conf"
  cp /etc/hosts "$work/etc/hosts"
  # No package may start a service inside the root.
  printf '#!/bin/sh\nexit 101\n' >"$work/usr/sbin/policy-rc.d"
  chmod 755 "$work/usr/sbin/policy-rc.d"
  {
    env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
      chroot "$work" apt-get update -qq &&
      env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
        chroot "$work" apt-get install -y -qq --no-install-recommends "${packages[@]}" &&
      chroot "$work" apt-get clean
  } >>"$root.build.log" 2>&1 || die "installing ${packages[*]} failed (log: $root.build.log)"
  unmount_below "$work" || die "$work still has mounts below it"
  chroot "$work" dpkg-query -W -f='${Package} ${Version}\n' "${packages[@]}" >"$work/.morvik-complete"
  mv -T "$work" "$root"
  echo "debian13-root: made in $(($(date +%s) - started)) s:" >&2
  sed 's/^/  /' "$mark" >&2
}

ensure() {
  mkdir -p "$(dirname "$root")"
  exec 9>"$root.lock"
  flock 9
  [ -f "$mark" ] || build
  flock -u 9
  (cd "$root" && pwd -P)
}

case "${1:-}" in
  ensure) ensure ;;
  path)
    [ -f "$mark" ] || die "no complete root at $root (run: bash $0 ensure)"
    (cd "$root" && pwd -P)
    ;;
  versions)
    [ -f "$mark" ] || die "no complete root at $root"
    cat "$mark"
    ;;
  *)
    echo "usage: $0 ensure|path|versions" >&2
    exit 2
    ;;
esac
