#!/usr/bin/env bash
# Installs the Debian packages ORLEV needs to build, test and run, skipping
# the ones already present. Runs as root (or through sudo when available).
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools libgl-dev
  qt6-gtk-platformtheme
  libcups2-dev zlib1g-dev
  fonts-crosextra-carlito fonts-noto-color-emoji fontconfig
  xvfb xauth
  poppler-utils
)

# Right after a machine starts, the automatic updates often hold the package
# manager's locks for a while: wait for them rather than fail at once.
lock_wait_seconds=300

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# apt-get update honours no lock timeout for the package lists' lock
# (/var/lib/apt/lists/lock), so it is tried again while another package
# manager holds it, until the same time is up. Its messages are read in
# English, whatever the user's language.
update_package_lists() {
  local deadline=$((SECONDS + lock_wait_seconds))
  local output
  output=$(mktemp)
  while true; do
    if $SUDO env LC_ALL=C apt-get -o DPkg::Lock::Timeout="$lock_wait_seconds" update 2>&1 | tee "$output"; then
      rm -f "$output"
      return 0
    fi
    if grep -q "Could not get lock" "$output" && [ "$SECONDS" -lt "$deadline" ]; then
      echo "The package lists are locked by another package manager; trying again in 5 seconds..."
      sleep 5
      continue
    fi
    rm -f "$output"
    return 1
  done
}

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null; then SUDO=sudo; fi
  export DEBIAN_FRONTEND=noninteractive
  echo "Installing ${missing[*]}."
  echo "If another package manager is busy (automatic updates often run right after start)," \
       "this waits up to $((lock_wait_seconds / 60)) minutes for it to finish."
  update_package_lists
  $SUDO apt-get -o DPkg::Lock::Timeout="$lock_wait_seconds" install -y --no-install-recommends "${missing[@]}"
fi
