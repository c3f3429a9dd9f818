#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) from the plain sources and
# runs each for a short while (FUZZ_SECONDS each, default 30): the reply parser (plain C++) and the
# picture decoders (over Qt Core, Gui and Network for the system's error names, libjpeg and libpng).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="${VT_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-30}"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I "$root/src")

mkdir -p "$out/corpus"
clang++ "${flags[@]}" \
  "$root/src/link/Crc16.cpp" "$root/src/link/HexText.cpp" "$root/src/link/ReplyParser.cpp" \
  "$root/tests/link/fuzz/ReplyParserFuzz.cpp" \
  -o "$out/reply_parser_fuzz"
# A few real replies to start from: DLE and STX, stuffed, a window acknowledgement.
printf '\x02\x10\x02\x00\x40\x04\x43\x00\x00\x00\x10\x03' > "$out/corpus/dle"
printf '\x01\x02\x00\x00\x43\x00\x02\x00\x03' > "$out/corpus/stx"
printf '\x06\x10\x02\x00\xc0\x00\x53\x10\x10\x00\x00\x10\x03' > "$out/corpus/stuffed"
printf '\x00QKZ' > "$out/corpus/ack"
"$out/reply_parser_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 -artifact_prefix="$out/" "$out/corpus" 2>&1 | tail -n 15

# The decoders with the texts they refuse with; Qt is built without the sanitizers, so only the
# project's code is instrumented.
pictures="$out/picture-corpus"
mkdir -p "$pictures"
# shellcheck disable=SC2046
clang++ "${flags[@]}" -fPIC $(pkg-config --cflags Qt6Gui Qt6Network libjpeg libpng) \
  "$root/src/render/PictureLoader.cpp" "$root/src/render/PictureHead.cpp" "$root/src/render/BmpDecoder.cpp" \
  "$root/src/render/GifDecoder.cpp" "$root/src/platform/StoredFile.cpp" "$root/src/platform/SystemErrors.cpp" \
  "$root/src/platform/TextSource.cpp" "$root/src/lang/texts/ProgramRows.cpp" \
  "$root/tests/render/fuzz/TextsForFuzz.cpp" "$root/tests/render/fuzz/PictureDecodersFuzz.cpp" \
  $(pkg-config --libs Qt6Gui Qt6Network libjpeg libpng) \
  -o "$out/picture_decoders_fuzz"
# A small picture of each kind to start from: an interlaced PNG, a 16-bit one with alpha and gamma,
# a baseline grey JPEG, a progressive colour one, a run-length BMP, a bit-field one, and a GIF of
# three frames (put back, interlaced and transparent, cleared).
seed() { base64 -d > "$pictures/$1" <<< "$2"; }
seed png 'iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAIAAAFlEcHbAAAAH0lEQVQImWNgENFgWLDlBENASgWDhk1ARc+CE3c+AABGoghxxinuWQAAAABJRU5ErkJggg=='
seed png16 'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACEAYAAAAiJtFnAAAABGdBTUEAALGPC/xhBQAAACBJREFUCJljZGDg3iFeoKzhpwCBLMoaUKigoqCsoKwAAGa3BYxhUNhRAAAAAElFTkSuQmCC'
seed jpeg '/9j/2wBDABALDA4MChAODQ4SERATGCgaGBYWGDEjJR0oOjM9PDkzODdASFxOQERXRTc4UG1RV19iZ2hnPk1xeXBkeFxlZ2P/wAALCAAIAAgBAREA/8QAFAABAAAAAAAAAAAAAAAAAAAAA//EACAQAAECBQUAAAAAAAAAAAAAAAEDEQACBSExBBIUMlH/2gAIAQEAAD8ACdLhUtCnI2X1fdjeVMZwXDm3hG6P/9k='
seed progressive '/9j/2wBDABALDA4MChAODQ4SERATGCgaGBYWGDEjJR0oOjM9PDkzODdASFxOQERXRTc4UG1RV19iZ2hnPk1xeXBkeFxlZ2P/2wBDARESEhgVGC8aGi9jQjhCY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2P/wgARCAAIABADASIAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAH/xAAVAQEBAAAAAAAAAAAAAAAAAAAAAf/aAAwDAQACEAMQAAABgT//xAAWEAEBAQAAAAAAAAAAAAAAAAABACH/2gAIAQEAAQUCC1v/xAAWEQADAAAAAAAAAAAAAAAAAAAAAiH/2gAIAQMBAT8BaH//xAAXEQADAQAAAAAAAAAAAAAAAAAAAhEx/9oACAECAQE/AdaH/8QAGRAAAgMBAAAAAAAAAAAAAAAAACFBccHw/9oACAEBAAY/AlQ57T//xAAaEAEAAgMBAAAAAAAAAAAAAAABABFRwdHh/9oACAEBAAE/ITsFT4NMwb6J/9oADAMBAAIAAwAAABCH/8QAFxEBAAMAAAAAAAAAAAAAAAAAAQAhQf/aAAgBAwEBPxDEsn//xAAYEQACAwAAAAAAAAAAAAAAAAAAASFBkf/aAAgBAgEBPxBOXtn/xAAcEAEAAQQDAAAAAAAAAAAAAAABEQBBUZExcbH/2gAIAQEAAT8QatBIPbx47KUkGDHCBYyrar//2Q=='
seed rle 'Qk1SAAAAAAAAAEYAAAAoAAAABAAAAAMAAAABAAgAAQAAAAwAAAATCwAAEwsAAAQAAAAAAAAAAAAAAAAA/wAA/wAA/wAAAAIBAAAAAgEAAQIAAQ=='
seed bitfields 'Qk1KAAAAAAAAAEIAAAAoAAAAAgAAAAIAAAABABAAAwAAAAgAAAATCwAAEwsAAAAAAAAAAAAAAPgAAOAHAAAfAAAAHwAAAAD44Ac='
seed gif 'R0lGODlhAgACAIEAAP8AAAD/AAAA/wAAACH5BAAKAAAALAAAAAACAAIAAAIDRAIFACH5BA0KAAAALAAAAAACAAIAQAIDFCAFACH5BAgKAAAALAEAAAABAAEAAAICTAEAOw=='
"$out/picture_decoders_fuzz" -max_total_time="$seconds" -max_len=16384 -print_final_stats=1 -artifact_prefix="$out/" "$pictures" 2>&1 | tail -n 15
