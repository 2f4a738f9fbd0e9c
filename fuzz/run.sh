#!/usr/bin/env bash
# Usage: fuzz/run.sh <fuzz build dir> [seconds]
# Runs the document reader fuzzer, seeded with the documents under tests/data.
# Crashes land in <build dir>/crashes; each one found becomes a damaged-document
# case under tests/data/damaged.
set -euo pipefail
build=$1
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
corpus="$build/corpus"
mkdir -p "$corpus" "$build/crashes"
find "$here/../tests/data" -name '*.quoh' -exec cp {} "$corpus/" \;
"$build/fuzz_document_reader" "$corpus" -max_total_time="$seconds" -max_len=65536 \
  -artifact_prefix="$build/crashes/" -dict="$here/document.dict"
