#!/bin/bash
# The orbilo command of a build (BUILD_DIR/bin/orbilo) on a private X server
# that stands for a desktop: it installs the launcher into a new device,
# opens the device's window with the launcher's menu, refuses a second
# device on the same display, and ends the launcher and the shell when the
# window is closed or when it is interrupted. Usage: orbilo_command.sh BUILD_DIR
set -uo pipefail
bin=$(realpath "$1")/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/orbilo-command.XXXXXX")
xvfb=
orbilo=
cleanup() {
  [ -n "$orbilo" ] && kill "$orbilo" 2>/dev/null && wait "$orbilo" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Without a desktop, a clear error.
env -u DISPLAY "$bin/orbilo" --device "$work/device" 2>"$work/err"
[ $? = 1 ] || fail "orbilo without DISPLAY does not exit with 1"
grep -q 'DISPLAY is not set' "$work/err" || fail "orbilo without DISPLAY says: $(cat "$work/err")"
[ -e "$work/device" ] && fail "orbilo without DISPLAY made the device"
"$bin/orbilo" --scale 9 2>/dev/null
[ $? = 64 ] || fail "orbilo --scale 9 does not exit with 64"

# -noreset: a desktop's server does not reset when its last client leaves.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
# The number is told once the server takes connections, ended by a newline.
for _ in $(seq 200); do [ "$(wc -l <"$work/display")" -ge 1 ] && break; sleep 0.05; done
DISPLAY=:$(cat "$work/display")
export DISPLAY
export DEVICE_DIR=$work/device
devctl=$bin/devctl

# start_orbilo: runs orbilo on the desktop and waits for the launcher's menu.
start_orbilo() {
  "$bin/orbilo" --no-startup >"$work/out" 2>&1 &
  orbilo=$!
  for _ in $(seq 150); do
    "$devctl" windows 2>/dev/null | grep -q 'class="Menu"' && return 0
    kill -0 "$orbilo" 2>/dev/null || break
    sleep 0.1
  done
  fail "no menu came up: $(cat "$work/out")"
  return 1
}
# pids CLASS: the process ids of that class's windows.
pids() { "$devctl" windows 2>/dev/null | grep "class=\"$1\"" | sed 's/.* pid=\([0-9]*\).*/\1/' | sort -u; }
# finish: waits up to 10 seconds for orbilo to end and sets `status`.
finish() {
  for _ in $(seq 100); do kill -0 "$orbilo" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$orbilo" 2>/dev/null; then
    status=timeout
    return
  fi
  wait "$orbilo"
  status=$?
  orbilo=
}
# gone PID...: waits up to 5 seconds for the processes to end.
gone() {
  local p
  for _ in $(seq 50); do
    for p in "$@"; do kill -0 "$p" 2>/dev/null && break; p=; done
    [ -z "$p" ] && return 0
    sleep 0.1
  done
  return 1
}

if start_orbilo; then
  [ -x "$DEVICE_DIR/fs/Program Files/Orbilo/kivra.exe" ] || fail "the launcher was not installed into the device"
  [ -e "$DEVICE_DIR/fs/Program Files/Orbilo/kivra.dll" ] && fail "the sample translation was installed"
  windows=$("$devctl" windows)
  grep -q 'class="HHTaskBar" text="" x=0 y=0 width=240 height=26' <<<"$windows" || fail "no taskbar: $windows"
  grep -q 'class="Orbilo Start Button"' <<<"$windows" || fail "no start button: $windows"
  "$devctl" screenshot "$work/shot.png" || fail "devctl screenshot"
  [ "$(od -An -tu1 -j16 -N8 "$work/shot.png" | tr -s ' ' | sed 's/^ //')" = "0 0 0 240 0 0 1 64" ] ||
    fail "the screenshot is not 240 x 320"

  # One device per display.
  "$bin/orbilo" --device "$work/other" 2>"$work/err"
  [ $? = 1 ] || fail "a second orbilo on the display does not exit with 1"
  grep -q 'a device already runs' "$work/err" || fail "a second orbilo says: $(cat "$work/err")"

  # Closing the device's window ends the shell, the launcher and orbilo (0).
  processes=$(pids HHTaskBar; pids Orbilo)
  frame=$(xdotool search --name '^Orbilo device$' | head -1)
  if [ -z "$frame" ]; then
    fail "no window 'Orbilo device' on the desktop"
  else
    xdotool windowclose "$frame"
    finish
    [ $status = 0 ] || fail "orbilo ended with $status after its window was closed: $(cat "$work/out")"
    # shellcheck disable=SC2086
    gone $processes || fail "the shell or the launcher still runs after the window was closed"
  fi
fi

# Ended by a signal (as a desktop session ends it), it ends the shell and the launcher too; the launcher is not
# installed again.
touch -d '2000-01-01' "$DEVICE_DIR/fs/Program Files/Orbilo/kivra.exe"
if start_orbilo; then
  [ "$(stat -c %Y "$DEVICE_DIR/fs/Program Files/Orbilo/kivra.exe")" = "$(date -d 2000-01-01 +%s)" ] ||
    fail "the launcher was installed again though it had not changed"
  processes=$(pids HHTaskBar; pids Orbilo)
  # (A script's background job ignores SIGINT, so the test sends SIGTERM.)
  kill -TERM "$orbilo"
  finish
  [ $status = 143 ] || fail "orbilo ended with $status after SIGTERM"
  # shellcheck disable=SC2086
  gone $processes || fail "the shell or the launcher still runs after SIGTERM"
fi

if [ $failures != 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "orbilo: all checks passed"
