#!/bin/bash
# What a person waits for, beside a peer menu in the same run: whole
# processes on one Xvfb, the launcher next to jgmenu, printed as ratios.
# Usage: bench/side_by_side.sh [ROUNDS]   (default 20; see bench/README.md)
# Environment: BIN (default build/release/bin, built by ./run), SKIP_IDLE=1 to
# leave out the minute of idle wake-up counting, and the harness's own W, RES,
# DISP, TS. The harness lives beside the repository in ../shared/peer-bench.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
HARNESS=${PEER_BENCH:-$ROOT/../shared/peer-bench}
[ -x "$HARNESS/run_both.sh" ] || { echo "side_by_side: no harness at $HARNESS (set PEER_BENCH)" >&2; exit 2; }
for tool in jgmenu Xvfb xdotool xprop xwininfo bc import cc; do
  command -v "$tool" >/dev/null || { echo "side_by_side: $tool is missing; install: jgmenu xvfb xdotool x11-utils bc imagemagick gcc libx11-dev libxdamage-dev libxfixes-dev libxtst-dev" >&2; exit 2; }
done
cd "$ROOT"
BIN=${BIN:-build/release/bin}
[ -x "$BIN/devshell" ] || { echo "side_by_side: no build in $BIN (run ./run, or set BIN)" >&2; exit 2; }
export BIN
exec "$HARNESS/run_both.sh" "${1:-20}"
