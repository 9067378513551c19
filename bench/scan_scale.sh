#!/bin/bash
# The menu scan as a person waits for it: menutree (the launcher's own scan
# in a fresh process) beside the floor walk (scan_floor.c: every folder
# listed once, every .lnk opened and read once) over the same tree, at
# 1,000 / 10,000 / 100,000 shortcuts in folders of 20 (at 10k and 100k, 50
# folders to a group folder), and 20,000 shortcuts in one folder (with
# FLAT_BIG=1 also 200,000 in one folder, to see that the cost stays linear).
# Round-robin rounds in shuffled order; the ratio is the median of per-round
# ratios menutree / floor. With perf or strace on PATH, also the system calls per
# entry of each (perf stat, else strace -c; at 10,000 and at the folder of
# 20,000).
# Usage: bench/scan_scale.sh [ROUNDS] (default 15), from the project's root
# after a release build. BIN (default build/release/bin), W (scratch,
# default /tmp/orbilo-scan-bench), TS (a prefix that pins the whole run to
# some cores, e.g. TS="taskset -c 6-8"). Writes only below W.
set -eu
if [ -n "${TS:-}" ] && [ -z "${SCAN_SCALE_PINNED:-}" ]; then
  SCAN_SCALE_PINNED=1 exec $TS "$0" "$@"
fi
ROUNDS=${1:-15}
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$(cd "${BIN:-build/release/bin}" && pwd)
W=${W:-/tmp/orbilo-scan-bench}
DEV=$W/dev
mkdir -p "$W" "$DEV/fs"
cc -O2 -o "$W/scan_floor" "$HERE/scan_floor.c"

# The targets: two programs and ten document types, as on a real device.
T=('\Windows\peghelp.exe' '\Program Files\Orbilo\kivset.exe')
for e in txt htm bmp wav avi pdf zip doc xls ttf; do T+=("\\My Documents\\sample.$e"); done
mkdir -p "$DEV/fs/Windows" "$DEV/fs/Program Files/Orbilo" "$DEV/fs/My Documents"
for f in "$DEV/fs/Windows/peghelp.exe" "$DEV/fs/Program Files/Orbilo/kivset.exe"; do
  [ -e "$f" ] || { printf '#!/bin/sh\n' >"$f"; chmod +x "$f"; }
done
for e in txt htm bmp wav avi pdf zip doc xls ttf; do [ -e "$DEV/fs/My Documents/sample.$e" ] || echo x >"$DEV/fs/My Documents/sample.$e"; done
TREES=(Scan1000 Scan10000 Scan100000 Flat20000)
[ "${FLAT_BIG:-}" = 1 ] && TREES+=(Flat200000)
for n in 1000 10000 100000; do
  [ -d "$DEV/fs/Scan$n" ] && continue
  python3 - "$DEV/fs/Scan$n" "$n" "${T[@]}" <<'PY'
import os, sys
root, n, targets = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
for i in range(n // 20):
    folder = os.path.join(root, f"Group {i // 50:03d}", f"Folder {i:04d}") if n > 1000 else os.path.join(root, f"Folder {i:04d}")
    os.makedirs(folder, exist_ok=True)
    for j in range(20):
        t = targets[(i * 20 + j) % len(targets)]
        with open(os.path.join(folder, f"Item {i:04d}.{j:02d}.lnk"), "w") as f:
            f.write(f"{len(t)}#{t}")
PY
done
for n in 20000 200000; do
  [ $n = 200000 ] && [ "${FLAT_BIG:-}" != 1 ] && continue
  [ -d "$DEV/fs/Flat$n" ] && continue
  python3 - "$DEV/fs/Flat$n" "$n" "${T[@]}" <<'PY'
import os, sys
root, n, targets = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
os.makedirs(root, exist_ok=True)
for i in range(n):
    t = targets[i % len(targets)]
    with open(os.path.join(root, f"Item {i:06d}.lnk"), "w") as f:
        f.write(f"{len(t)}#{t}")
PY
done

for t in "${TREES[@]}"; do   # warm the page cache; check that both saw every entry
  a=$(DEVICE_DIR=$DEV "$BIN/menutree" "\\$t" | wc -l); b=$("$W/scan_floor" "$DEV/fs/$t")
  [ "$a" = "$b" ] || { echo "entries differ in $t: menutree $a, floor $b" >&2; exit 1; }
  echo "$b" >"$W/entries-$t"
done

# System calls counted by the kernel's tracepoint (perf stat), which does
# not slow the program down; strace -c slows each call so much that what
# the platform trusts for a second runs out and the count grows.
count_calls() {  # OUT CMD...: the calls of CMD and all its threads
  local out=$1; shift
  if perf stat -e raw_syscalls:sys_enter -x, -o "$out" true 2>/dev/null; then
    DEVICE_DIR=$DEV perf stat -e raw_syscalls:sys_enter -x, -o "$out" "$@" >/dev/null
    awk -F, '/raw_syscalls/ { print $1 }' "$out"
  elif command -v strace >/dev/null; then
    DEVICE_DIR=$DEV strace -f -c -o "$out" "$@" >/dev/null
    awk '$NF == "total" { print $4 }' "$out"
  fi
}
for t in Scan10000 Flat20000; do
  for who in menutree floor; do
    if [ $who = menutree ]; then cmd=("$BIN/menutree" "\\$t"); else cmd=("$W/scan_floor" "$DEV/fs/$t"); fi
    calls=$(count_calls "$W/calls-$who-$t.txt" "${cmd[@]}")
    [ -n "$calls" ] && echo "system calls per entry, $who, $t: $(echo "scale=2; $calls / $(cat "$W/entries-$t")" | bc) ($calls)"
  done
done

DEVICE_DIR=$DEV ROUNDS=$ROUNDS W=$W BIN=$BIN TREES="${TREES[*]}" python3 - <<'PY'
import os, random, subprocess, time, statistics as st
W, BIN, R = os.environ["W"], os.environ["BIN"], int(os.environ["ROUNDS"])
fs = os.environ["DEVICE_DIR"] + "/fs"
trees = os.environ["TREES"].split()
cmds = {}
for n in trees:
    cmds[("menutree", n)] = [BIN + "/menutree", f"\\{n}"]
    cmds[("floor", n)] = [W + "/scan_floor", f"{fs}/{n}"]
times = {k: [] for k in cmds}
null = open(os.devnull, "w")
for r in range(R):
    order = list(cmds); random.shuffle(order)
    for k in order:
        t = time.perf_counter(); subprocess.run(cmds[k], stdout=null, check=True)
        times[k].append((time.perf_counter() - t) * 1e3)
print(f"{'tree':>10}  {'menutree ms (median)':>20}  {'floor ms (median)':>18}  {'ratio':>6}  per-entry menutree us")
for n in trees:
    a, b = times[("menutree", n)], times[("floor", n)]
    entries = int(open(f"{W}/entries-{n}").read())
    ratio = st.median(x / y for x, y in zip(a, b))
    print(f"{n:>10}  {st.median(a):20.1f}  {st.median(b):18.1f}  {ratio:5.2f}x  {st.median(a) * 1000 / entries:8.2f}")
PY
