#!/bin/bash
# What a huge registry value costs those who read it: a "Menu Folder" of
# SIZE_MB megabytes (default 100), far beyond the 520 bytes the launcher
# reads, then the launcher started on Xvfb and devctl reg query and list of
# that key, each a whole process under /usr/bin/time; the peak memory
# (maximum resident set) and the elapsed time of each.
# Usage: bench/huge_value.sh [SIZE_MB]   Environment: BIN (default build/release/bin).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${BIN:-$ROOT/build/release/bin}
source "$ROOT/scripts/device_screen.sh"
SIZE_MB=${1:-100}
for tool in Xvfb sqlite3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "huge_value: $tool is missing (xvfb, sqlite3, time)" >&2; exit 2; }
done
use_device_work
key='HKCU\Software\Ostravin\Orbilo'
"$BIN/devctl" install "$BIN" >/dev/null
"$BIN/devctl" reg set "$key" "Menu Folder" REG_SZ x
# A string of SIZE_MB megabytes of "A", written by SQLite itself.
sqlite3 "$DEVICE_DIR/registry.db" \
  "UPDATE registry_value SET data = CAST(replace(hex(zeroblob($SIZE_MB * 524288)), '00', 'A' || char(0)) AS BLOB) WHERE name = 'Menu Folder'"

peak() {  # peak LABEL COMMAND...: one line, peak memory and elapsed time
  local label=$1
  shift
  /usr/bin/time -f "%M %e" -o "$work/time" "$@" >/dev/null 2>"$work/err" || true
  read -r kb secs <"$work/time" || true
  printf '%-28s peak %6d MB  %5.2f s\n' "$label" $((kb / 1024)) "$secs"
}

start_device_screen "$work" "$BIN"

# The launcher (quiet start: settings read, folder scanned, no menu) runs
# until its window is up, then is asked to close.
(
  for _ in $(seq 300); do "$BIN/devctl" windows 2>/dev/null | grep -q 'class="Orbilo"' && break; sleep 0.1; done
  sleep 1
  "$BIN/devctl" post Orbilo 16 >/dev/null 2>&1
) &
peak "launcher ($SIZE_MB MB value)" "$BIN/kivra.exe" /s
peak "devctl reg query VALUE" "$BIN/devctl" reg query "$key" "Menu Folder"
peak "devctl reg list" "$BIN/devctl" reg list "$key"
