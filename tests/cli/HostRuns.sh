#!/usr/bin/env bash
# The game binary's command-line runs against faults of the save folder, quit signals and
# seeds, as a player or a script meets them.
#   HostRuns.sh CASE BARTENDER WORKDIR
set -euo pipefail
case_name=$1 game=$2 work=$3
save=UeZbSaMsGk.sero

Fail() {
  echo "FAIL ($case_name): $*" >&2
  exit 1
}

# Run EXPECTED_STATUS COMMAND...: runs the command with a hang guard, keeps its output in
# $work/out and $work/err, and checks its exit status.
Run() {
  local expected=$1 status=0
  shift
  timeout 60 "$@" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -ne 124 ] || Fail "$* hung"
  [ "$status" -eq "$expected" ] || Fail "$* exited $status, not $expected: $(cat "$work/err")"
}

Said() {
  grep -qF -- "$1" "$work/err" || Fail "stderr lacks '$1': $(cat "$work/err")"
}

# A FIFO at the save path must neither hang start-up nor the save tool, nor be replaced.
Fifo() {
  mkdir -p "$work/run/save"
  mkfifo "$work/run/save/$save"
  Run 1 "$game" save dump "$work/run/save/$save"
  Said "is not a regular file"
  Run 1 "$game" --headless --frames 5 --data-dir "$work/run"
  Said "the game was not saved: the save could not be read at start"
  [ -p "$work/run/save/$save" ] || Fail "the FIFO was replaced"
}

# A save that cannot be written is said on stderr and fails the run; a stale temporary
# folder is cleared and does not block the save.
FailedSave() {
  mkdir -p "$work/blocked"
  echo "a file where the save folder goes" >"$work/blocked/save"
  Run 1 "$game" --headless --frames 5 --data-dir "$work/blocked"
  Said "the game was not saved: cannot create $work/blocked/save/$save.tmp"
  Run 1 "$game" --headless --autoplay 1 --seed 3 --data-dir "$work/blocked"
  Said "the game was not saved"

  mkdir -p "$work/stale/save/$save.tmp/left"
  Run 0 "$game" --headless --frames 5 --data-dir "$work/stale"
  Run 0 "$game" save dump "$work/stale/save/$save"
  [ ! -e "$work/stale/save/$save.tmp" ] || Fail "the stale temporary is still there"
}

# Whether the process has its handler for the signal (SigCgt in /proc/PID/status).
Catches() {
  local pid=$1 signal=$2 mask
  mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (((0x$mask >> ($(kill -l "$signal") - 1)) & 1))
}

# A signal ends a headless run as quitting does: the summary line, status 0, and a save
# once the bar is open (the start-up scene saves nothing). The wait before the signal
# doubles until the run has reached the bar.
StoppedBy() {
  local signal=$1 wait pid status
  for wait in 0.25 0.5 1 2 4 8; do
    rm -rf "$work/$signal"
    "$game" --headless --frames 100000000 --data-dir "$work/$signal" >"$work/out" 2>"$work/err" &
    pid=$!
    for _ in $(seq 600); do Catches "$pid" "$signal" && break; sleep 0.05; done
    sleep "$wait"
    kill "-$signal" "$pid"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || Fail "SIG$signal: exited $status: $(cat "$work/err")"
    grep -q '^{"scene":[01],"frames":[0-9]*,' "$work/out" || Fail "SIG$signal: no summary line"
    if grep -q '^{"scene":1,' "$work/out"; then
      Run 0 "$game" save dump "$work/$signal/save/$save"
      return 0
    fi
  done
  Fail "SIG$signal: the run never reached the bar"
}

# The scripted player stops at its next step and quits, saving; its first served customer
# shows that the bar is open.
AutoplayStopped() {
  local pid status
  "$game" --headless --autoplay 10000 --data-dir "$work/autoplay" >"$work/out" 2>"$work/err" &
  pid=$!
  for _ in $(seq 1200); do grep -q '"customer"' "$work/out" && break; sleep 0.05; done
  grep -q '"customer"' "$work/out" || Fail "autoplay served nobody: $(cat "$work/err")"
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || Fail "autoplay: SIGTERM: exited $status: $(cat "$work/err")"
  Said "autoplay stopped by a signal"
  Run 0 "$game" save dump "$work/autoplay/save/$save"
}

Signals() {
  StoppedBy TERM
  StoppedBy INT
  AutoplayStopped
}

# Two new games differ; a printed seed plays its day again, line for line.
Seeds() {
  local first second
  Run 0 "$game" --headless --autoplay 1 --data-dir "$work/one"
  cp "$work/out" "$work/first"
  first=$(sed -n 's/.*"seed":\([0-9]*\)}$/\1/p' "$work/first")
  Run 0 "$game" --headless --autoplay 1 --data-dir "$work/two"
  second=$(sed -n 's/.*"seed":\([0-9]*\)}$/\1/p' "$work/out")
  [ -n "$first" ] && [ -n "$second" ] || Fail "no seed in the summary lines"
  [ "$first" != "$second" ] || Fail "two new games drew the same seed $first"
  Run 0 "$game" --headless --autoplay 1 --seed "$first" --data-dir "$work/again"
  cmp -s "$work/first" "$work/out" || Fail "--seed $first played another day: $(diff "$work/first" "$work/out")"
  Run 2 "$game" --headless --autoplay 1 --seed -4
  Said "--seed takes a whole number >= 0"
}

rm -rf "$work"
mkdir -p "$work"
case $case_name in
  fifo) Fifo ;;
  failed-save) FailedSave ;;
  signals) Signals ;;
  seeds) Seeds ;;
  *) Fail "unknown case" ;;
esac
echo "$case_name: passed"
