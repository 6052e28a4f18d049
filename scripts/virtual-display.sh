#!/usr/bin/env bash
# Runs a command on a virtual X display of its own and takes the display down after it.
#
#   scripts/virtual-display.sh [-s WIDTHxHEIGHTxDEPTH] command [args...]
#
# Xvfb picks a free display number itself (-displayfd); the command runs with
# DISPLAY set to it (and VIRTUAL_DISPLAY_SERVER to the server's process id) in a
# process group of its own. When the command ends, or this script gets INT, TERM
# or HUP, the command's whole group and the server are stopped and waited for, so
# no process and no file (lock, socket, authority file) stays behind. The exit
# status is the command's, or 128 + the signal's number.
#
# The server, too, runs in a session of its own: a signal to this script's whole
# process group (a terminal's Ctrl-C, a timeout's second TERM) reaches only this
# script, which stops the command first and the server after it, so the command
# never sees its display go away under it.
set -uo pipefail

screen=1280x720x24
if [ "${1:-}" = "-s" ]; then
  screen=${2:?}
  shift 2
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [-s WIDTHxHEIGHTxDEPTH] command [args...]" >&2
  exit 2
fi

server=""
group=""

# Is a process with this id (p ID) or of this group (g ID) still running? Zombies
# do not count: they are gone but for their exit status.
alive() {
  ps -e -o pid=,pgid=,stat= | awk -v k="$1" -v id="$2" '(k == "p" ? $1 : $2) == id && $3 !~ /^Z/ { f = 1 } END { exit !f }'
}

# TERM, up to 5 s to go, then KILL: "stop p ID" for a process, "stop g ID" for a group.
stop() {
  local target=$2
  [ "$1" = g ] && target=-$2
  alive "$1" "$2" || return 0
  kill -TERM -- "$target" 2>/dev/null
  for _ in $(seq 50); do
    alive "$1" "$2" || return 0
    sleep 0.1
  done
  kill -KILL -- "$target" 2>/dev/null
}

cleanup() {
  # Further signals are ignored from here on, not left to their default: a timeout
  # sends its TERM twice (to this script, then to its whole process group), and a
  # second one that came while this ran would end it before the command is stopped.
  trap - EXIT
  trap '' INT TERM HUP
  # The command's group first (its children included, also any that outlived it),
  # then the server, which removes its own lock file and socket when it ends on TERM.
  if [ -n "$group" ]; then
    stop p "$group"  # reaches a command that has not made its group yet
    stop g "$group"
    wait "$group" 2>/dev/null
  fi
  if [ -n "$server" ]; then
    stop p "$server"
    wait "$server" 2>/dev/null
  fi
}
on_signal() {
  cleanup
  exit $((128 + $1))
}
trap cleanup EXIT
trap 'on_signal 1' HUP
trap 'on_signal 2' INT
trap 'on_signal 15' TERM

# setsid runs Xvfb in the coprocess's own process (it is no group leader), so the id
# stays the server's.
coproc XVFB { exec setsid Xvfb -displayfd 1 -screen 0 "$screen" -nolisten tcp 2>/dev/null; }
server=$XVFB_PID
if ! read -r -t 30 -u "${XVFB[0]}" number || [ -z "$number" ]; then
  echo "$0: the virtual display did not start (is Xvfb installed?)" >&2
  exit 1
fi

# In the background so that a signal reaches the traps at once; setsid gives the
# command a group of its own (it stays the group's leader, so its id is the group's).
# Standard input is passed on explicitly: a background job would get /dev/null.
DISPLAY=":$number" VIRTUAL_DISPLAY_SERVER="$server" setsid "$@" <&0 &
group=$!
wait "$group"
exit $?
