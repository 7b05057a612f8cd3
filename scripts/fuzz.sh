#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (the fuzz preset: libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) and runs one of them, or all, from its
# seed corpus fuzz/corpus/TARGET/.
#
#   scripts/fuzz.sh TARGET|all RUNS|SECONDSs [libFuzzer options...]
#   scripts/fuzz.sh prefs_open_fuzz 200000    200,000 executions
#   scripts/fuzz.sh all 60s                   every target for 60 seconds each
#
# Inputs that reach new code are kept in build/fuzz/corpus/TARGET/, outside the
# repository. A finding stops the run with status 1 and is written to
# build/fuzz/findings/TARGET/; once it is mended, copy it into fuzz/corpus/TARGET/ so that
# it stays a regression input. JOBS limits the build's parallelism (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
target=$1
amount=$2
shift 2
case $amount in
  *s) limit=(-max_total_time="${amount%s}") ;;
  *) limit=(-runs="$amount") ;;
esac

if [ "$target" = all ]; then
  targets=()
  for source in fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
else
  targets=("$target")
fi

cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j"${JOBS:-$(nproc)}" --target "${targets[@]}"

for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$t" "build/fuzz/findings/$t"
  echo "fuzzing $t (${amount})"
  "build/fuzz/fuzz/$t" -artifact_prefix="build/fuzz/findings/$t/" -print_final_stats=1 \
    "${limit[@]}" "$@" "build/fuzz/corpus/$t" "fuzz/corpus/$t"
done
