#!/usr/bin/env bash
# Builds and runs one libFuzzer target of fuzz/ (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer; the `fuzz` preset) over its seed corpus.
#
#   scripts/fuzz.sh TARGET [-runs=N|-max_total_time=S] [other libFuzzer options]
#
# TARGET is a file name of fuzz/ without "_fuzz.cpp" (gif_decoder, scene_reader,
# script_parser, ...). The seed corpus fuzz/corpus/TARGET/ is read, never written: new
# inputs the run finds go to build/fuzz/corpus/TARGET/, and a crashing input to
# build/fuzz/findings/TARGET/. A finding, once mended, is copied into
# fuzz/corpus/TARGET/ so that every later run (the test command's too) replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: $0 TARGET [-runs=N|-max_total_time=S] [libFuzzer options]" >&2
  exit 2
fi
target=${1%_fuzz}
shift
if [ ! -f "fuzz/${target}_fuzz.cpp" ]; then
  echo "$0: no fuzz target \"$target\" (fuzz/${target}_fuzz.cpp)" >&2
  exit 2
fi
./scripts/setup.sh --tests
./scripts/configure_preset.sh fuzz
cmake --build --preset fuzz -j"${LUDO_JOBS:-$(nproc)}" --target "${target}_fuzz" >/dev/null
work=build/fuzz/corpus/$target
findings=build/fuzz/findings/$target
mkdir -p "$work" "$findings" "fuzz/corpus/$target"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "build/fuzz/fuzz/${target}_fuzz" -artifact_prefix="$findings/" -print_final_stats=1 \
  "$@" "$work" "fuzz/corpus/$target"
