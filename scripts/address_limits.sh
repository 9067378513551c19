#!/usr/bin/env bash
# The launcher on a private Xvfb with the device shell and a menu of 10,000
# shortcuts, started under a cap on its address space (prlimit --as) at each
# of several limits. Whatever memory allows, the launcher must never die from
# a signal: it shows its menu, or a box, or ends with an exit code. After a
# few seconds it is asked to close; one still alive after that is ended by
# us, which counts as alive.
# Usage: scripts/address_limits.sh [LIMIT_MB ...] (default 140 down to 80 in
# steps of 10), from the project's root after a build without sanitizers
# (their shadow memory cannot live under such a cap). BIN (default
# build/release/bin), ROUNDS (default 1): runs per limit.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/device_screen.sh
BIN=$(cd "${BIN:-build/release/bin}" && pwd)
ROUNDS=${ROUNDS:-1}
limits=("$@")
[ ${#limits[@]} -gt 0 ] || limits=(140 130 120 110 100 90 80)
if nm -D "$BIN/../lib/libdevice.so" 2>/dev/null | grep -q __asan_init; then
  echo "address_limits: $BIN is built with AddressSanitizer, which cannot run under an address-space cap" >&2
  exit 2
fi

use_device_work
W=$work
export XDG_RUNTIME_DIR=$W/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
devctl=$BIN/devctl
"$devctl" install "$BIN" >/dev/null

# 500 folders of 20 shortcuts, 50 folders to a group folder.
python3 - "$DEVICE_DIR/fs/Big" <<'PY'
import os, sys
root = sys.argv[1]
targets = ['\\Windows\\peghelp.exe', '\\Program Files\\Orbilo\\kivset.exe', '\\My Documents\\notes.txt']
for i in range(500):
    folder = os.path.join(root, f"Group {i // 50:03d}", f"Folder {i:04d}")
    os.makedirs(folder, exist_ok=True)
    for j in range(20):
        t = targets[(i + j) % len(targets)]
        with open(os.path.join(folder, f"Item {i:04d}.{j:02d}.lnk"), "w") as f:
            f.write(f"{len(t)}#{t}")
PY
"$devctl" reg set 'HKCU\Software\Ostravin\Orbilo' 'Menu Folder' REG_SZ '\Big' >/dev/null

start_device_screen "$W" "$BIN"
has_window() { "$devctl" windows 2>/dev/null | grep -q "class=\"$1\""; }

kivra="$DEVICE_DIR/fs/Program Files/Orbilo/kivra.exe"
deaths=0
for limit in "${limits[@]}"; do
  for round in $(seq "$ROUNDS"); do
    prlimit --as=$((limit << 20)) --core=0 -- "$kivra" >"$W/out" 2>&1 &
    pid=$!
    seen=nothing
    for _ in $(seq 50); do   # up to 5 seconds for the menu
      kill -0 "$pid" 2>/dev/null || break
      if has_window Menu; then seen=menu; break; fi
      sleep 0.1
    done
    if [ $seen = nothing ] && kill -0 "$pid" 2>/dev/null && has_window Dialog; then seen=box; fi
    "$devctl" post Orbilo 16 >/dev/null 2>&1 || true   # WM_CLOSE
    for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    stopped=""
    if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; stopped=" (still running: stopped)"; fi
    set +e
    wait "$pid"
    status=$?
    set -e
    if [ -z "$stopped" ] && [ $status -gt 128 ]; then
      deaths=$((deaths + 1))
      echo "$limit MB: DIED from signal $((status - 128)) ($(kill -l $((status - 128)))) after: $seen"
      sed 's/^/    /' "$W/out" | tail -20
    else
      echo "$limit MB: alive, $seen, exit ${status}${stopped}"
      [ $seen = menu ] || sed "s/^/    /" "$W/out" | tail -5
    fi
    # Boxes left by a failed start go with the next run's window check.
    while has_window Dialog; do "$devctl" post Dialog 16 >/dev/null 2>&1 || break; sleep 0.1; done
  done
done
[ $deaths = 0 ] || { echo "address_limits: $deaths run(s) died from a signal" >&2; exit 1; }
