#!/usr/bin/env bash
# ./play in a copy of the tree whose installer, cmake, game binary and node are stand-ins
# that record what they are asked: which build it makes and what it starts, with and
# without a display, for a build with and without a window.
# shellcheck disable=SC2016  # the stand-ins' bodies expand when they run
set -euo pipefail
SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
readonly SOURCE
source "$SOURCE/tests/scripts/Checks.sh"

WriteStandIn() {
  printf '#!%s\n%s\n' "$BASH" "$2" >"$STANDINS/$1"
  chmod +x "$STANDINS/$1"
}

# cmake --preset P ...: configures build/P (the web preset: build/web-build), whose hosts
# file lists $HOSTS. cmake --build --preset P -j N [--target T...]: makes each target a
# game binary stand-in, and the web preset its page.
WriteStandIn cmake '
BinaryDir() { if [ "$1" = web ]; then echo build/web-build; else echo "build/$1"; fi; }
if [ "$1" = --preset ]; then
  echo "configure $2" >>"$CALLS"
  mkdir -p "$(BinaryDir "$2")"
  printf "%s\n" $HOSTS >"$(BinaryDir "$2")/hosts.txt"
  exit 0
fi
[ "$1" = --build ] && [ "$2" = --preset ] || { echo "stand-in cmake: unexpected $*" >&2; exit 2; }
preset=$3
shift 3
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --target) shift; targets=("$@"); break ;;
    *) shift ;;
  esac
done
echo "build $preset ${targets[*]}" >>"$CALLS"
if [ "$preset" = web ]; then mkdir -p build/web; echo page >build/web/index.html; fi
for target in "${targets[@]}"; do
  dir=$(BinaryDir "$preset")/apps
  mkdir -p "$dir"
  cp "$STANDINS/game" "$dir/$target"
done'
WriteStandIn game 'echo "run $(realpath --relative-to=. "$0") $*" >>"$CALLS"'
WriteStandIn node 'echo "node $*" >>"$CALLS"'
WriteStandIn install-deps 'echo "install-deps $*" >>"$CALLS"'
export STANDINS

# Play DISPLAYS HOSTS [ARGS...]: runs ./play in a fresh copy whose build has HOSTS
# ("headless window"), with only the display variables DISPLAYS ("DISPLAY=:7", or none);
# the calls go to CALLS, the output to OUT and the exit code to STATUS.
Play() {
  local -a displays
  read -ra displays <<<"$1"
  shift
  local tree
  tree=$(mktemp -d "$WORK/tree.XXXX")
  mkdir -p "$tree/scripts"
  cp "$SOURCE/play" "$tree/"
  cp "$SOURCE/scripts/common.sh" "$tree/scripts/"
  ln -s "$STANDINS/install-deps" "$tree/scripts/install-deps"
  export CALLS=$tree/calls HOSTS=$1
  OUT=$tree/out
  shift
  : >"$CALLS"
  STATUS=0
  (cd "$tree" && env -u DISPLAY -u WAYLAND_DISPLAY "${displays[@]}" PATH="$STANDINS:$PATH" ./play "$@") >"$OUT" 2>&1 || STATUS=$?
}

Calls() {
  tr '\n' ';' <"$CALLS"
}

readonly GAME_BUILT="install-deps play bench;configure release;build release bartender;"
readonly WEB_BUILT="install-deps web;configure web;build web ;"
readonly WEB_SERVED="${WEB_BUILT}node scripts/serve.mjs build/web --port 8080;"

# The window: the optimised build, started without arguments, wherever a display is found.
for display in DISPLAY=:7 WAYLAND_DISPLAY=wayland-0; do
  Play "$display" "headless window"
  Check "$display: the optimised game in its window" "${GAME_BUILT}run build/release/apps/bartender ;" "$(Calls)"
done

# No display, or a build without a window: the browser build, saying why.
Play "" "headless window"
Check "no display: the browser build is served" "${GAME_BUILT}${WEB_SERVED}" "$(Calls)"
CheckHas "no display: says so" "$(cat "$OUT")" "No display*serving the browser build instead*"

Play DISPLAY=:7 "headless"
Check "no window in the build: the browser build is served" "${GAME_BUILT}${WEB_SERVED}" "$(Calls)"
CheckHas "no window in the build: says so" "$(cat "$OUT")" "*no window*serving the browser build instead*"

# Arguments go to the optimised game as they are.
Play DISPLAY=:7 "headless window" --dev --data-dir "my saves"
Check "arguments: passed to the optimised game" "${GAME_BUILT}run build/release/apps/bartender --dev --data-dir my saves;" "$(Calls)"

# The browser build on its own.
Play DISPLAY=:7 "headless window" --web --no-serve
Check "--web --no-serve: built, not served" "$WEB_BUILT" "$(Calls)"
Play DISPLAY=:7 "headless window" --web --port 9000
Check "--web --port 9000: served on that port" "${WEB_BUILT}node scripts/serve.mjs build/web --port 9000;" "$(Calls)"
for args in "--web --port" "--web --fast"; do
  # shellcheck disable=SC2086
  Play DISPLAY=:7 "headless window" $args
  Check "$args: usage error" 2 "$STATUS"
  Check "$args: builds nothing" "" "$(Calls)"
done

Summary
