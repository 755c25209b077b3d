# An X display of the script's own, for the tests that show real windows.
# Sourced by bash scripts:
#   xvfb_start   starts an Xvfb on a display nobody holds (:91 to :140), waits
#                until it answers and exports DISPLAY; returns 1 with a message
#                on standard error when none starts
#   xvfb_stop    ends it (for the caller's EXIT trap, so that a failure ends it
#                too)
xvfb_pid=""

xvfb_start() {
  local n
  if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed (make setup installs it)" >&2
    return 1
  fi
  for n in $(seq 91 140); do
    { [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; } && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    xvfb_pid=$!
    # The lock file names the server that holds the display: another test's
    # Xvfb may have taken the same one in the same moment, and ours then ends.
    for _ in $(seq 100); do
      if [ -e "/tmp/.X11-unix/X$n" ] && [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb_pid" ]; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    xvfb_stop
  done
  echo "no X display could be had for Xvfb (:91 to :140)" >&2
  return 1
}

xvfb_stop() {
  [ -n "$xvfb_pid" ] || return 0
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
}
