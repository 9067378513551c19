# Sourced by the scripts that run the device on a private X server.
# use_device_work: a scratch folder `work` holding the device (DEVICE_DIR),
# removed at exit together with every process the caller notes in `pids`.
use_device_work() {
  work=$(mktemp -d /tmp/orbilo-work.XXXXXX)
  pids=()
  export DEVICE_DIR=$work/device
  trap end_device_work EXIT
}
end_device_work() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}

# start_device_screen WORK BIN: starts Xvfb (240 x 320, its display number
# noted in WORK/display) and the device shell of BIN on its root window,
# exports DISPLAY, adds both processes to the caller's array `pids`, and
# waits up to 20 s for the taskbar; without one it says so and fails.
start_device_screen() {
  local work=$1 bin=$2 _
  Xvfb -displayfd 3 -screen 0 240x320x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  pids+=("$!")
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(cat "$work/display")
  "$bin/devshell" --root >/dev/null 2>&1 &
  pids+=("$!")
  for _ in $(seq 200); do
    "$bin/devctl" windows 2>/dev/null | grep -q 'class="HHTaskBar"' && return 0
    sleep 0.1
  done
  echo "$(basename "$0"): the device shell showed no taskbar" >&2
  return 1
}
