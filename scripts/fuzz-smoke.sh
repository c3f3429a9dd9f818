#!/usr/bin/env bash
# Builds the reply parser's fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) from the
# plain C++ sources and runs it for a short while (FUZZ_SECONDS, default 30).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="${VT_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-30}"
mkdir -p "$out/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$root/src" \
  "$root/src/link/Crc16.cpp" "$root/src/link/HexText.cpp" "$root/src/link/ReplyParser.cpp" \
  "$root/tests/link/fuzz/ReplyParserFuzz.cpp" \
  -o "$out/reply_parser_fuzz"
# A few real replies to start from: DLE and STX, stuffed, a window acknowledgement.
printf '\x02\x10\x02\x00\x40\x04\x43\x00\x00\x00\x10\x03' > "$out/corpus/dle"
printf '\x01\x02\x00\x00\x43\x00\x02\x00\x03' > "$out/corpus/stx"
printf '\x06\x10\x02\x00\xc0\x00\x53\x10\x10\x00\x00\x10\x03' > "$out/corpus/stuffed"
printf '\x00QKZ' > "$out/corpus/ack"
"$out/reply_parser_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$out/corpus" 2>&1 | tail -n 15
