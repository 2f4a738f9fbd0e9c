#!/usr/bin/env bash
# Configures and builds ORLEV in build/ (Release). Pass Debug as $1 for a debug
# build in build-debug/, and target names after it to build only those.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
type=${1:-Release}
shift || true
dir="$root/build"
[ "$type" = Debug ] && dir="$root/build-debug"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE="$type" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$dir" --parallel "$(nproc)" --target "$@"
else
  cmake --build "$dir" --parallel "$(nproc)"
fi
