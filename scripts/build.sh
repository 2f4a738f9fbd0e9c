#!/usr/bin/env bash
# Configures and builds ORLEV in build/ (Release). Pass Debug as $1 for a debug
# build in build-debug/, and a target name as $2 to build only that target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
type=${1:-Release}
dir="$root/build"
[ "$type" = Debug ] && dir="$root/build-debug"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE="$type" >/dev/null
if [ -n "${2:-}" ]; then
  cmake --build "$dir" --parallel "$(nproc)" --target "$2"
else
  cmake --build "$dir" --parallel "$(nproc)"
fi
