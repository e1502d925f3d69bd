#!/usr/bin/env bash
# Builds the picture loader's fuzz target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in TREE, then runs it from the seed corpus for
# SECONDS. Any crash, hang, leak or memory blow-up fails the run; its input is
# left in TREE/findings. Extra arguments go to libFuzzer.
#   bash tools/fuzz.sh TREE SECONDS [libFuzzer options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=${1:?usage: fuzz.sh TREE SECONDS}
seconds=${2:?usage: fuzz.sh TREE SECONDS}
shift 2

cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
    -DTARVOLA_PICTURE_FUZZER=ON >/dev/null
cmake --build "$tree" --target fuzz_picture >/dev/null

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
mkdir -p "$tree/findings"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/fuzz/leaks.supp}
"$tree/tests/fuzz/fuzz_picture" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$tree/findings/" "$@" \
    "$corpus" "$root/tests/fuzz/seeds"
