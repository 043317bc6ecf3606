# Sourced by the measuring scripts: starts Xvfb on a free display number with a screen tall
# enough for a 1080x1920 window, waits for it, and sets `display` and `xvfb_pid`.
#   source scripts/xvfb_display.sh NAME      (NAME: the script's name, for its error line)
display=""
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then
    display=":$n"
    break
  fi
done
[[ -n "$display" ]] || { echo "$1: no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1200x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -e /tmp/.X11-unix/X${display#:} ]] && break
  sleep 0.05
done
