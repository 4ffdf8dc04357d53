#!/bin/sh
# The busiest Sandbox stage (stage table row 12) windowed under a virtual display on the software
# rasteriser, two rendering threads pinned to two cores; prints the game's --stats line.
#
#   bench/render/busiest_stage.sh [BUILD_DIR] [CORES] [FRAMES] [SCREENSHOT.png]
#   defaults: build/release, 2,3, 300, no screenshot
set -eu
build=${1:-build/release}
cores=${2:-2,3}
frames=${3:-300}
shot=${4:-}
for tool in xvfb-run taskset; do
    command -v "$tool" >/dev/null || { echo "busiest_stage.sh: $tool is missing" >&2; exit 2; }
done
[ -x "$build/app/sniper" ] || { echo "busiest_stage.sh: no $build/app/sniper (build it first)" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
echo '{"class":"tovelKit.StageSaveDatas","fields":{"rankStage":12,"sceneStage":12}}' |
    "$build/app/savetool/savetool" write "$dir/StageSaveDatas.data"
# The ads question answered, the first touch starts the stage.
echo '{"events":[{"frame":3,"type":"tapUI","path":"ConsentScreen/Panel/Decline"},{"frame":8,"type":"key","key":"space","action":"press"}]}' >"$dir/start.json"
extra=""
[ -n "$shot" ] && extra="--screenshot $shot"
# shellcheck disable=SC2086
LP_NUM_THREADS=2 taskset -c "$cores" xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/app/sniper" --scene Sandbox --window 540x960 --frames "$frames" \
    --data-dir "$dir" --input "$dir/start.json" --stats $extra 2>&1 | grep '^stats:' | tail -1
