#!/bin/bash
# What a long listing costs: a key of COUNT subkeys and COUNT values (default
# 10000 each), listed by devctl reg list as a whole process; its elapsed time
# and peak memory. The key is written by SQLite itself, so that only the
# listing is timed.
# Usage: bench/long_listing.sh [COUNT]   Environment: BIN (default build/release/bin).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${BIN:-$ROOT/build/release/bin}
COUNT=${1:-10000}
for tool in sqlite3 python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "long_listing: $tool is missing (sqlite3, python3, time)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export DEVICE_DIR=$work/device
"$BIN/devctl" reg set 'HKLM\Long' seed REG_DWORD 1 2>/dev/null
python3 - "$COUNT" >"$work/fill.sql" <<'PY'
import sys
n = int(sys.argv[1])
def fold(name): return "X'" + name.lower().encode("utf-16-le").hex() + "'"
print("BEGIN;")
print("CREATE TEMP TABLE parent AS SELECT id FROM registry_key WHERE name = 'Long';")
for i in range(n):
    name = "Key%05d" % i
    print("INSERT INTO registry_key(parent, name, fold) SELECT id, '%s', %s FROM parent;" % (name, fold(name)))
    name = "Value%05d" % i
    print("INSERT INTO registry_value(key, name, fold, type, data, seq) SELECT id, '%s', %s, 4, X'01000000', %d FROM parent;"
          % (name, fold(name), i + 2))
print("COMMIT;")
PY
sqlite3 "$DEVICE_DIR/registry.db" <"$work/fill.sql"
/usr/bin/time -f "%M %e" -o "$work/time" "$BIN/devctl" reg list 'HKLM\Long' >"$work/out"
read -r kb secs <"$work/time"
printf 'devctl reg list, %d subkeys and %d values: %6.2f s, peak %d MB, %d lines\n' \
  "$COUNT" "$COUNT" "$secs" $((kb / 1024)) "$(wc -l <"$work/out")"
