#!/usr/bin/env bash
# Builds the benchmarks in a Release folder, runs every pair of a path and its yardstick with
# repetitions, and prints each ratio of medians beside its target. It informs: it fails nothing.
#
#   scripts/speed.sh                 # every pair
#   scripts/speed.sh effects movie   # only the rows whose binary name holds one of these words
#
# VT_BENCH_BUILD sets the build folder (build-rel), VT_BENCH_REPS the repetitions (5),
# VT_JOBS the build jobs.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VT_BENCH_BUILD:-$root/build-rel}"
reps="${VT_BENCH_REPS:-5}"
jobs="${VT_JOBS:-$(nproc)}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVT_SANITIZE=OFF -DVT_BUILD_BENCH=ON \
  -DVT_BUILD_TESTS=OFF >/dev/null || exit 0
bins=(bench_render bench_item_preview bench_preview bench_effects bench_movie bench_startup bench_schedule
      bench_transfer bench_link bench_upload)
cmake --build "$build" -j "$jobs" --target "${bins[@]}" >/dev/null || { echo "the benchmarks did not build"; exit 0; }

# The pairs: binary, ours (a regular expression: the slowest of its matches counts), the
# yardstick, the target ratio (- for none), and optionally: counter=NAME, the counter of ours that
# is timed in milliseconds in place of its time; fps, the slowest case's frames a second (one
# frame an iteration) printed beside its ratio.
pairs=$(cat <<'EOF'
bench_movie         ^BM_ConvertClip$                    ^BM_FfmpegDecodeScale$   1.2
bench_item_preview  ^BM_PreviewMessageItem$             ^BM_CopyRgb$             10
bench_item_preview  ^BM_PreviewPictureItem$             ^BM_CopyRgb$             8
bench_preview       ^BM_PreviewTick$                    ^BM_FrameCopy$           2
bench_preview       ^BM_PreviewTickZoom2$               ^BM_FrameCopyZoom2$      2
bench_preview       ^BM_GeneralMessagePageTurn$         ^BM_DrawPageGlyphs$      3
bench_preview       ^BM_PreviewStartPageItem$           ^BM_ReadDecodeFrame$     3
bench_preview       ^BM_PreviewEffectZoom2/             ^BM_FrameCopyZoom2$      3    fps
bench_preview       ^BM_PreviewEffectZoom2WithBackground/ ^BM_FrameCopyZoom2$    3    fps
bench_effects       ^BM_Effect/                         ^BM_FrameCopy$           25
bench_effects       ^BM_EffectWithBackground/           ^BM_FrameCopy$           25
bench_effects       ^BM_EffectZoom2/                    ^BM_FrameCopyZoom2$      3    fps
bench_effects       ^BM_EffectZoom2WithBackground/      ^BM_FrameCopyZoom2$      3    fps
bench_render        ^BM_ImageToBoardBuffer/             ^BM_CopyRgb$             1.5
bench_startup       ^BM_StartupVantoric$                ^BM_StartupBareQt$       1.5
bench_startup       ^BM_StartupWidgetsReplica$          ^BM_StartupBareQt$       -
bench_schedule      ^BM_OpenSchedule1024$               ^BM_ReadItemFiles1024$   2.4
bench_schedule      ^BM_EditorOpen1024$                 ^BM_ReadItemFiles1024$   1.5
bench_schedule      ^BM_AddPictureFiles100$             ^BM_ReadItemFiles100$    2.4
bench_schedule      ^BM_EditorKindChoice100$            ^BM_ReadItemFiles100$    2.4
bench_transfer      ^BM_FontTransfer$                   ^BM_BlockPingPong/1728/  1.6  counter=ms_less_pause
bench_transfer      ^BM_FirmwareTransfer$               ^BM_BlockPingPong/1024/  -
bench_link          ^BM_BlockRoundTrip$                 ^BM_TcpPingPong$         -
bench_upload        ^BM_UploadSchedule$                 ^BM_BlockPingPong$       -
EOF
)

wanted=("$@")
chosen() {
  ((${#wanted[@]} == 0)) && return 0
  local w
  for w in "${wanted[@]}"; do [[ "$1" == *"$w"* ]] && return 0; done
  return 1
}

# Each binary runs once, with the benchmarks its rows name.
declare -A filters
while read -r bin ours yard _; do
  [[ -z "$bin" ]] && continue
  chosen "$bin" || continue
  # Names carry suffixes such as /real_time: a pattern's end also matches before them.
  filters[$bin]="${filters[$bin]:+${filters[$bin]}|}${ours/%\$/(\/|\$)}|${yard/%\$/(\/|\$)}"
done <<<"$pairs"
for bin in "${bins[@]}"; do
  [[ -n "${filters[$bin]:-}" ]] || continue
  extra=()
  # The effects have many short cases: shorter runs keep the whole pass to a few minutes.
  [[ "$bin" == bench_effects || "$bin" == bench_preview ]] && extra=(--benchmark_min_time=0.2)
  echo "running $bin ($reps repetitions)" >&2
  # Repetitions in a random order of the cases: a load that comes and goes on a shared machine
  # then falls on a path and its yardstick alike.
  (cd "$build/bench" && ./"$bin" --benchmark_filter="${filters[$bin]}" --benchmark_repetitions="$reps" \
      --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true --benchmark_format=json --benchmark_out="$out/$bin.json" \
      "${extra[@]}" >/dev/null 2>"$out/$bin.err") || echo "$bin did not finish: $(tail -1 "$out/$bin.err")" >&2
done

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $reps repetitions, medians"
python3 - "$out" <<PY
import json, os, re, sys
folder = sys.argv[1]
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
medians = {}
for name in os.listdir(folder):
    if not name.endswith(".json"):
        continue
    try:
        data = json.load(open(os.path.join(folder, name)))
    except ValueError:
        continue
    for b in data.get("benchmarks", []):
        if b.get("aggregate_name") == "median" and not b.get("error_occurred"):
            run = re.sub(r"(/(real_time|manual_time|min_time:[^/]*|iterations:[0-9]+))+$", "", b["run_name"])
            medians[(name[:-5], run)] = b

def pick(bin, pattern, counter=None):
    found = [(k[1], v) for k, v in medians.items() if k[0] == bin and re.search(pattern, k[1])]
    if not found:
        return None, None
    def ms(v):
        return float(v[counter]) if counter else v["real_time"] * scale[v["time_unit"]]
    name, worst = max(found, key=lambda kv: ms(kv[1]))
    return name, ms(worst)

rows = """$pairs"""
print(f"{'ours (slowest of the pattern)':52} {'ms':>9} {'yardstick':24} {'ms':>9} {'ratio':>6} {'target':>6} {'':6} {'fps':>6}")
for line in rows.splitlines():
    parts = line.split()
    if len(parts) < 4:
        continue
    bin, ours, yard, target = parts[:4]
    options = parts[4:]
    counter = next((o[len("counter="):] for o in options if o.startswith("counter=")), None)
    oname, oms = pick(bin, ours, counter)
    yname, yms = pick(bin, yard)
    if oname is None or yname is None:
        continue
    ratio = oms / yms if yms else float("inf")
    verdict = "" if target == "-" else ("within" if ratio <= float(target) else "OVER")
    fps = f"{1000.0 / oms:6.1f}" if "fps" in options and oms > 0 else ""
    label = oname + (f" [{counter}]" if counter else "")
    print(f"{label:52} {oms:9.3f} {yname:24} {yms:9.3f} {ratio:6.2f} {target:>6} {verdict:6} {fps:>6}")
PY
exit 0
