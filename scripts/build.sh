#!/usr/bin/env bash
# Configures and builds ORLEV in build/ (Release). Pass Debug as $1 for a debug build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
type=${1:-Release}
dir="$root/build"
[ "$type" = Debug ] && dir="$root/build-debug"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE="$type" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
