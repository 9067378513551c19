#!/bin/bash
# The help viewer on one long paragraph, as a whole process on a private
# Xvfb: the processor time peghelp takes until it is idle with the topic
# shown, and then for each of Down, Page Down, End and a notch of the wheel.
# Usage: bench/help_viewer.sh [KB]   (the paragraph's size, default 256)
# Environment: BIN (default build/release/bin, built by ./run); SHOT=PREFIX
# saves a screenshot after each step as PREFIX-STEP.png.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${BIN:-$ROOT/build/release/bin}
source "$ROOT/scripts/device_screen.sh"
KB=${1:-256}
for tool in Xvfb python3; do
  command -v "$tool" >/dev/null || { echo "help_viewer: $tool is missing" >&2; exit 2; }
done
[ -x "$BIN/peghelp" ] || { echo "help_viewer: no build in $BIN (run ./run, or set BIN)" >&2; exit 2; }

use_device_work

start_device_screen "$work" "$BIN"
"$BIN/devctl" install "$BIN" >/dev/null

# One paragraph of words of 1 to 12 letters.
python3 - "$KB" "$DEVICE_DIR/fs/Windows/bench.htm" <<'EOF'
import random, sys
size, path = int(sys.argv[1]) * 1024, sys.argv[2]
words = "a of the menu start button folder program settings shortcuts taskbar's handheld's".split()
rng = random.Random(7)
out = []
n = 0
while n < size:
    w = rng.choice(words)
    out.append(w)
    n += len(w) + 1
with open(path, "w") as f:
    f.write("<html><head><title>Bench</title></head><body><p>" + " ".join(out) + "</p></body></html>")
EOF

tick=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Waits until the process has used no processor time for a second; prints
# the ticks it has used in all.
wait_idle() {
  local pid=$1 last=-1 now still=0
  for _ in $(seq 3000); do
    now=$(cpu "$pid")
    if [ "$now" = "$last" ]; then still=$((still + 1)); else still=0; fi
    last=$now
    [ "$still" -ge 10 ] && { echo "$now"; return 0; }
    sleep 0.1
  done
  echo "help_viewer: peghelp did not come to rest" >&2
  return 1
}
seconds() { echo "$1 $tick" | awk '{printf "%.2f", $1 / $2}'; }

# The viewer inherits our output, so its process id goes through a file.
"$BIN/devctl" start '\Windows\peghelp.exe' 'file:bench.htm' >"$work/pid"
pid=$(cat "$work/pid")
pids+=("$pid")
for _ in $(seq 100); do "$BIN/devctl" windows 2>/dev/null | grep -q 'class="PegHelp"' && break; sleep 0.1; done
total=$(wait_idle "$pid")
echo "open ${KB} KB: $(seconds "$total") s of processor time until idle"
[ -n "${SHOT:-}" ] && "$BIN/devctl" screenshot "$SHOT-open.png" >/dev/null
for step in "Down 0x100 0x28 0" "Page-Down 0x100 0x22 0" "End 0x100 0x23 0" "wheel 0x20A 0xFF880000 0"; do
  set -- $step
  "$BIN/devctl" post PegHelp "$2" "$3" "$4" </dev/null >/dev/null
  now=$(wait_idle "$pid")
  echo "$1: $(seconds $((now - total))) s"
  [ -n "${SHOT:-}" ] && "$BIN/devctl" screenshot "$SHOT-$1.png" >/dev/null
  total=$now
done
