#!/usr/bin/env bash
# Configures and builds ORLEV in build/ (Release). Pass Debug as $1 for a debug
# build in build-debug/, and target names after it to build only those.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
type=${1:-Release}
shift || true
dir="$root/build"
[ "$type" = Debug ] && dir="$root/build-debug"
# A build folder configured before for this build type configures itself
# again when a CMakeLists.txt or the set of source files changes:
# configuring it at every call would only cost time.
configured() {
  grep -qx "CMAKE_BUILD_TYPE:STRING=$type" "$dir/CMakeCache.txt" 2>/dev/null &&
    { [ -f "$dir/Makefile" ] || [ -f "$dir/build.ninja" ]; }
}
if ! configured; then
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE="$type" >/dev/null
fi
if [ $# -gt 0 ]; then
  cmake --build "$dir" --parallel "$(nproc)" --target "$@"
else
  cmake --build "$dir" --parallel "$(nproc)"
fi
