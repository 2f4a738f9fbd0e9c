#!/usr/bin/env bash
# Installs what is missing, builds and starts ORLEV, opening the documents
# named on the command line. Without a display it runs under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" Release orlev
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/orlev" "$@"
fi
exec "$root/build/orlev" "$@"
