#!/usr/bin/env bash
# Usage: fuzz/run.sh <fuzz build dir> <target> [seconds] [libFuzzer options...]
#   target: fuzz_document_reader (seeded with the documents under tests/data)
#           fuzz_import          (seeded with the import and export files under tests/data)
# Further options go to libFuzzer as they stand, e.g. -jobs=2 -workers=2
# (their logs: <build dir>/logs/<target>/fuzz-<n>.log).
# The corpus grows in <build dir>/corpus/<target>; crashes land in
# <build dir>/crashes/<target>/. Each crash found becomes a test case: a damaged
# document under tests/data/damaged, an import file in the import tests.
set -euo pipefail
if [ $# -lt 2 ]; then
  sed -n '2,9p' "$0" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
target=$2
seconds=${3:-60}
shift $(($# < 3 ? $# : 3))
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../tests/data"
case "$target" in
  fuzz_document_reader) seeds=$(find "$data" -name '*.quoh'); dict=document.dict; max_len=65536 ;;
  fuzz_import)          seeds=$(find "$data/import" "$data/export" -type f); dict=import.dict; max_len=2048 ;;
  *) echo "unknown target: $target" >&2; exit 2 ;;
esac
corpus="$build/corpus/$target"
crashes="$build/crashes/$target"
mkdir -p "$corpus" "$crashes"
for seed in $seeds; do cp "$seed" "$corpus/"; done
# Allocation stacks of five frames keep the allocator fast; run a crash input
# through the target again for full stacks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=5}
# Any undefined behaviour, a real converted beyond an integer's range
# included, stops the run and keeps its input.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Workers started by -jobs write their logs (fuzz-<n>.log) into the working
# folder: one per target, so two targets can run side by side.
mkdir -p "$build/logs/$target"
cd "$build/logs/$target"
exec "$build/$target" "$corpus" -max_total_time="$seconds" -max_len="$max_len" \
  -artifact_prefix="$crashes/" -dict="$here/$dict" -print_final_stats=1 "$@"
