# Shell functions for the checks on a clean Debian 12 (check-deb.sh, check-fresh.sh): finds the
# Debian mirror of this machine's apt sources, bootstraps a minimal root from it, and mounts and
# unmounts what programs in the root need. Sourced, not run; the caller defines fail().

# The Debian mirror of this machine's apt sources: the first entry that serves bookworm itself.
debian_mirror() {
  local mirror=${ARDENO_DEB_MIRROR:-}
  if [ -z "$mirror" ]; then
    mirror=$( (cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true) |
      awk '$1 == "deb" && $3 == "bookworm" { for (i = 2; i <= NF; ++i) if ($i ~ /^https?:/) { print $i; exit } }')
  fi
  if [ -z "$mirror" ]; then
    # Paragraphs of deb822 files; a blank line after each file keeps files' paragraphs apart.
    mirror=$( (for f in /etc/apt/sources.list.d/*.sources; do [ -f "$f" ] && cat "$f" && echo; done) |
      awk 'BEGIN { RS = "" } /Types:[^\n]*deb( |\n|$)/ && /Suites:[^\n]*bookworm( |\n|$)/ && /Components:[^\n]*main/ {
             if (match($0, /URIs: *[^ \n]+/)) { u = substr($0, RSTART, RLENGTH); sub(/URIs: */, "", u); print u; exit } }')
  fi
  [ -n "$mirror" ] || fail "no bookworm mirror in /etc/apt/sources.list*; set ARDENO_DEB_MIRROR"
  echo "$mirror"
}

# debian_root_unmount ROOT: undoes debian_root_mount (safe to call when nothing is mounted).
debian_root_unmount() {
  local m
  for m in "$1/dev/shm" "$1/dev/pts" "$1/proc" "$1/sys"; do
    if mountpoint -q "$m"; then umount -l "$m"; fi
  done
  return 0
}

# debian_root_bootstrap ROOT LOG [PACKAGE,...]: a fresh minimal Debian 12 in ROOT (removed first),
# with the extra packages, and its file systems mounted.
debian_root_bootstrap() {
  local root=$1 log=$2 include=${3:-}
  debian_root_unmount "$root"
  rm -rf "$root"
  mkdir -p "$root"
  local mirror
  mirror=$(debian_mirror)
  debootstrap --variant=minbase ${include:+--include="$include"} bookworm "$root" "$mirror" >"$log" 2>&1 ||
    { tail -20 "$log"; fail "debootstrap failed (log: $log)"; }
  mount -t proc proc "$root/proc"
  mount -t sysfs sys "$root/sys"
  mkdir -p "$root/dev/shm" "$root/dev/pts"
  mount -t tmpfs shm "$root/dev/shm"
  mount -t devpts devpts "$root/dev/pts"
}
