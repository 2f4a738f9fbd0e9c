#!/usr/bin/env bash
# Installs what is missing, builds ORLEV with its tests (and compiles the
# benchmarks) and runs the whole suite with ctest (headless: every test uses
# the offscreen platform).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
# The benchmarks are compiled with every test run so they keep up with the
# code; they are run by hand (build/bench/bench), never by ctest. One build
# of both, so every object is compiled once.
bash "$root/scripts/build.sh" Release all bench
cd "$root/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
