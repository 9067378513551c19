#!/bin/bash
# What a person waits for, beside peer menus in the same run: whole processes
# on one Xvfb, the launcher next to jgmenu and 9menu, printed as ratios.
# Usage: bench/side_by_side.sh [ROUNDS]   (default 20; see bench/README.md)
# Environment: BIN (default build/release/bin, built by ./run), SKIP_IDLE=1 to
# leave out the minute of idle wake-up counting, W (scratch), RES (results),
# TS (a prefix for every process, e.g. "taskset -c 2-4"). Everything it needs
# is in this folder; it writes only below W and RES and ends every process it
# starts by its id.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
ROUNDS=${1:-20}
cd "$HERE/.."
BIN=${BIN:-build/release/bin}
for tool in jgmenu 9menu Xvfb xdotool xwininfo xprop import cc python3; do
  command -v "$tool" >/dev/null || { echo "side_by_side: $tool is missing; install: jgmenu 9menu xvfb xdotool x11-utils imagemagick gcc python3 libx11-dev libxdamage-dev libxfixes-dev libxtst-dev" >&2; exit 2; }
done
[ -x "$BIN/devshell" ] || { echo "side_by_side: no build in $BIN (run ./run, or set BIN)" >&2; exit 2; }
BIN=$(cd "$BIN" && pwd)
W=${W:-$(mktemp -d /tmp/orbilo-bench.XXXXXX)/run}
RES=${RES:-${W%/run}/results}
TS=${TS-}
rm -rf "$W" "$RES"
mkdir -p "$W" "$RES"

"$HERE/make_menus.sh" "$W" "$BIN"
# The programs just copied into the devices are written back first: until
# then their pages count as the process's own dirty memory in smaps.
sync
cc -O2 -Wall -o "$W/x_timer" "$HERE/x_timer.c" -lX11 -lXdamage -lXfixes -lXtst
XT=$W/x_timer
printf 'import time\nt=time.perf_counter();s=0\nfor i in range(3*10**6): s+=i\nprint(f"{(time.perf_counter()-t)*1e3:.1f}")\n' >"$W/calib.py"

export HOME=$W/home XDG_CACHE_HOME=$W/home/.cache XDG_CONFIG_HOME=$W/home/.config
mkdir -p "$HOME"
unset DEVICE_DIR DEVICE_SCREEN

# The X server, on a display it picks itself.
exec 3>"$W/display"
$TS Xvfb -displayfd 3 -screen 0 1600x768x24 -nolisten tcp >"$W/xvfb.log" 2>&1 &
XPID=$!
exec 3>&-
PIDS=""
cleanup() {
  for p in $PIDS; do kill "$p" 2>/dev/null || true; done
  sleep 0.3
  kill "$XPID" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT INT TERM
for _ in $(seq 50); do [ -s "$W/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$W/display")
for _ in $(seq 50); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done

# ---- the peers
JG="jgmenu --simple --config-file=$W/jg-rc"
mapfile -t NINE <"$W/9m-flat100"
NINEMENU=(9menu -label M "${NINE[@]}")
$TS "$XT" -n 2 -- $JG --csv-file="$W/jg-sub1000.csv" >/dev/null 2>&1   # icon cache, page cache
resident_jgmenu() { # home csv
  mkdir -p "$1"
  HOME=$1 XDG_CACHE_HOME=$1/.cache XDG_CONFIG_HOME=$1/.config \
    $TS jgmenu --hide-on-startup --config-file="$W/jg-rc" --csv-file="$2" >/dev/null 2>>"$W/stderr.log" &
}
resident_jgmenu "$W/home-j100" "$W/jg-flat100.csv"; J100=$!
resident_jgmenu "$W/home-j1000" "$W/jg-sub1000.csv"; J1000=$!
resident_jgmenu "$W/home-jdeep" "$W/jg-deep.csv"; JDEEP=$!
PIDS="$PIDS $J100 $J1000 $JDEEP"

# ---- Orbilo: a device shell per device, its frame placed clear of the peers' menus
declare -A SCR SX SY KPID SPID
slots=(w100:300,0 w1000:560,0 wdeep:820,0 f1000:1080,0 c100:300,400 c1000:560,400 fdeep:820,400)
for slot in "${slots[@]}"; do
  d=${slot%%:*}; xy=${slot#*:}; fx=${xy%,*}; fy=${xy#*,}
  before=$(xprop -root _DEVICE_SCREEN 2>/dev/null | awk '$3 ~ /^[0-9]+$/ {print $3}')
  DEVICE_DIR=$W/dev-$d $TS "$BIN/devshell" --no-startup >>"$W/devshell-$d.log" 2>&1 &
  SPID[$d]=$!; PIDS="$PIDS $!"
  s=""
  for _ in $(seq 300); do
    s=$(xprop -root _DEVICE_SCREEN 2>/dev/null | awk '$3 ~ /^[0-9]+$/ {print $3}')
    [ -n "$s" ] && [ "$s" != "$before" ] && break
    sleep 0.1
  done
  [ -n "$s" ] && [ "$s" != "$before" ] || { echo "side_by_side: devshell $d did not show its screen" >&2; exit 1; }
  SCR[$d]=$s
  frame=$(xwininfo -children -id "$s" | awk '/Parent window id/{print $4}')
  xdotool windowmove "$frame" "$fx" "$fy"
  SX[$d]=$((fx + 12)); SY[$d]=$((fy + 13))   # the start button's centre
done
kivra() { echo "$W/dev-$1/fs/Program Files/Orbilo/kivra.exe"; }
on_device() { env DEVICE_DIR="$W/dev-$1" DEVICE_SCREEN="${SCR[$1]}" "${@:2}"; }
start_quietly() { # device: a resident launcher, its id in KPID (no subshell between)
  DEVICE_DIR="$W/dev-$1" DEVICE_SCREEN="${SCR[$1]}" $TS "$(kivra $1)" /s >>"$W/kivra-$1.log" 2>&1 &
  KPID[$1]=$!
}
for d in w100 w1000 wdeep; do start_quietly $d; PIDS="$PIDS ${KPID[$d]}"; done
sleep 2
tap() { # device, x_timer options...
  $TS "$XT" -s "${KPID[$1]}" -T "${SX[$1]},${SY[$1]}" -S "${SCR[$1]}" -C Menu "${@:2}"
}
for d in w100 w1000 wdeep; do tap $d -n 1 >"$RES/first-show-$d.txt" 2>&1; done
mem() { # label pid
  printf '%s pid=%s %s %s\n' "$1" "$2" \
    "$(grep -E 'VmHWM|VmRSS' "/proc/$2/status" | tr -s ' \t\n' ' ')" \
    "$(awk '/^(Rss|Pss|Private_Clean|Private_Dirty):/{printf "%s %s kB ", $1, $2}' "/proc/$2/smaps_rollup")"
}
{ mem kivra-w1000-after-first-show "${KPID[w1000]}"; mem kivra-w100-after-first-show "${KPID[w100]}"
  mem jgmenu-1000-hidden-before-any-show "$J1000"; } >"$RES/mem-start.txt"
for d in c100 c1000; do   # the page cache and the icon themes, as for the peers
  on_device $d $TS "$XT" -n 2 -S "${SCR[$d]}" -C Menu -- "$(kivra $d)" >/dev/null 2>&1
done
$TS "$XT" -n 2 -- "${NINEMENU[@]}" >/dev/null 2>&1

# One case of one round: a CSV line in $RES/CASE.csv.
record() { # case, command...
  local f=$RES/$1.csv
  [ -f "$f" ] || echo "run,map_ms,first_ms,drawn_ms,damages,vmhwm_kb,vmrss_kb" >"$f"
  "${@:2}" 2>>"$W/stderr.log" | tail -n +2 | sed "s/^\([0-9]*\),/$round,/" >>"$f"
}
# The first tap after a quiet start, then the next: a fresh launcher each round.
first_and_next() { # device, case suffix
  local d=$1 pid
  start_quietly $d
  pid=${KPID[$d]}
  settle $pid
  record orb-first-$2 tap $d -n 1
  record orb-next-$2 tap $d -n 1
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
}
settle() { # pid: until it has used no processor time for 200 ms
  local was now
  was=$(awk '{print $14+$15}' "/proc/$1/stat")
  for _ in $(seq 100); do
    sleep 0.2
    now=$(awk '{print $14+$15}' "/proc/$1/stat" 2>/dev/null) || return 0
    [ "$now" = "$was" ] && return 0
    was=$now
  done
}
runcase() {
  case $1 in
  9m-cold-100)    record $1 $TS "$XT" -- "${NINEMENU[@]}" ;;
  jg-cold-100)    record $1 $TS "$XT" -- $JG --csv-file="$W/jg-flat100.csv" ;;
  jg-cold-1000)   record $1 $TS "$XT" -- $JG --csv-file="$W/jg-sub1000.csv" ;;
  jg-warm-100)    record $1 $TS "$XT" -s $J100 ;;
  jg-warm-1000)   record $1 $TS "$XT" -s $J1000 ;;
  jg-warm-deep)   record $1 $TS "$XT" -s $JDEEP ;;
  orb-warm-100)   record $1 tap w100 ;;
  orb-warm-1000)  record $1 tap w1000 ;;
  orb-warm-deep)  record $1 tap wdeep ;;
  orb-cold-100)   record $1 on_device c100 $TS "$XT" -S "${SCR[c100]}" -C Menu -- "$(kivra c100)" ;;
  orb-cold-1000)  record $1 on_device c1000 $TS "$XT" -S "${SCR[c1000]}" -C Menu -- "$(kivra c1000)" ;;
  orb-first-1000) first_and_next f1000 1000 ;;
  orb-first-deep) first_and_next fdeep deep ;;
  esac
}
CASES="9m-cold-100 jg-cold-100 jg-cold-1000 jg-warm-100 jg-warm-1000 jg-warm-deep
  orb-warm-100 orb-warm-1000 orb-warm-deep orb-cold-100 orb-cold-1000 orb-first-1000 orb-first-deep"
echo "round,calib_ms" >"$RES/calib.csv"
round=0
while [ "$round" -lt "$ROUNDS" ]; do
  echo "$round,$($TS python3 "$W/calib.py")" >>"$RES/calib.csv"
  for c in $(printf '%s\n' $CASES | shuf); do runcase "$c"; done
  round=$((round + 1))
done

# ---- memory of the resident processes after the rounds, then with the deep
# tree after 50 shows each
{ mem kivra-w1000 "${KPID[w1000]}"; mem kivra-w100 "${KPID[w100]}"
  mem jgmenu-1000 "$J1000"; mem jgmenu-100 "$J100"
  mem devshell-w1000 "${SPID[w1000]}"; mem devshell-w100 "${SPID[w100]}"; } >"$RES/mem-end.txt"
tap wdeep -n 50 -q 100 >/dev/null 2>&1
$TS "$XT" -n 50 -q 100 -s $JDEEP >/dev/null 2>&1
{ mem kivra-deep-after-50-shows "${KPID[wdeep]}"; mem jgmenu-deep-after-50-shows "$JDEEP"
  mem devshell-deep "${SPID[wdeep]}"; } >"$RES/mem-deep.txt"

# ---- idle: 60 s of context switches and processor ticks
if [ -z "${SKIP_IDLE:-}" ]; then
  ctx() { awk '/voluntary_ctxt_switches/{printf "%s ", $2}' "/proc/$1/status"; awk '{print $14+$15}' "/proc/$1/stat"; }
  IDLE="kivra-w1000:${KPID[w1000]} kivra-w100:${KPID[w100]} jgmenu-1000:$J1000 jgmenu-100:$J100 devshell-w1000:${SPID[w1000]}"
  for pv in $IDLE; do echo "${pv%%:*} $(ctx "${pv#*:}")"; done >"$RES/idle-before.txt"
  sleep 60
  for pv in $IDLE; do echo "${pv%%:*} $(ctx "${pv#*:}")"; done >"$RES/idle-after.txt"
fi

# ---- the menus checked to be complete and still, and screenshots
tap w1000 -v -n 1 >"$RES/verify-orb-warm-1000.txt" 2>&1
tap wdeep -v -n 1 >"$RES/verify-orb-warm-deep.txt" 2>&1
$TS "$XT" -v -n 1 -s $J1000 >"$RES/verify-jg-warm-1000.txt" 2>&1
$TS "$XT" -v -n 1 -- "${NINEMENU[@]}" >"$RES/verify-9m-cold-100.txt" 2>&1
for d in w100 w1000 wdeep; do
  xdotool mousemove "${SX[$d]}" "${SY[$d]}" click 1
  sleep 0.7
  on_device $d "$BIN/devctl" screenshot "$RES/orbilo-menu-$d.png"
  xdotool key Escape
  sleep 0.5
done
import -window root "$RES/whole-screen.png"

python3 "$HERE/summarize.py" "$RES" | tee "$RES/summary.txt"
