#!/usr/bin/env bash
# scripts/install-deps on machines made of stand-ins: a dpkg-query that knows only the
# packages a case installs (and exits 1 for the others, as on a fresh machine), an apt-get
# and an npm that record what they are asked and "install" it, an id that says who runs,
# and a sudo. The installer runs with nothing else on PATH, so a node or npm it finds is one
# the case put there.
# shellcheck disable=SC2016  # the stand-ins' bodies expand when they run
set -euo pipefail
SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
readonly SOURCE
source "$SOURCE/tests/scripts/Checks.sh"

export REAL_PATH=$PATH

# WriteStandIn NAME BODY: a script that runs BODY with the real tools on its PATH, after the
# machine's own (so a command it runs for the installer is the machine's stand-in).
WriteStandIn() {
  printf '#!%s\nPATH=$PATH:$REAL_PATH\n%s\n' "$BASH" "$2" >"$STANDINS/$1"
  chmod +x "$STANDINS/$1"
}

# dpkg-query -W -f=FORMAT PACKAGE...: each package's status from the machine's list.
WriteStandIn dpkg-query '
format= rc=0
for arg; do
  case $arg in
    -W) ;;
    -f=* | --showformat=*) format=${arg#*=} ;;
    -*) echo "stand-in dpkg-query: unsupported option $arg" >&2; exit 2 ;;
    *)
      status=$(awk -v p="$arg" '\''$1 == p { s = $2 } END { print s }'\'' "$MACHINE/dpkg-status")
      if [ -z "$status" ]; then
        echo "dpkg-query: no packages found matching $arg" >&2
        rc=1
        continue
      fi
      out=${format//"\${Package}"/$arg}
      printf "%b" "${out//"\${db:Status-Abbrev}"/$(printf "%-3s" "$status")}"
      ;;
  esac
done
exit $rc'

# apt-get update | install -y -q PACKAGE...: recorded; what it installs dpkg knows from then
# on, and the node and npm commands appear with their packages.
WriteStandIn apt-get '
echo "apt-get $*" >>"$MACHINE/calls"
[ ! -e "$MACHINE/apt-fails" ] || exit 100
[ "$1" = install ] || exit 0
for arg in "${@:2}"; do
  case $arg in
    -*) ;;
    nodejs) echo "$arg ii" >>"$MACHINE/dpkg-status"; ln -s "$STANDINS/node" "$MACHINE/bin/node" ;;
    npm) echo "$arg ii" >>"$MACHINE/dpkg-status"; ln -s "$STANDINS/npm" "$MACHINE/bin/npm" ;;
    *) echo "$arg ii" >>"$MACHINE/dpkg-status" ;;
  esac
done'

WriteStandIn npm '
echo "npm $* skip-download=${PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD:-}" >>"$MACHINE/calls"
if [ "$1" = ci ]; then
  mkdir -p node_modules/playwright-core
  echo "{}" >node_modules/playwright-core/package.json
fi'
WriteStandIn node 'exit 0'
WriteStandIn id '[ "$1" = -u ] && cat "$MACHINE/uid"'
WriteStandIn sudo 'echo "sudo $*" >>"$MACHINE/calls"; exec "$@"'
export STANDINS

# NewMachine [PACKAGE[:STATUS]...]: a machine run by root whose dpkg knows the packages
# given (installed, "ii", unless a status follows), without node, npm or sudo.
NewMachine() {
  MACHINE=$(mktemp -d "$WORK/machine.XXXX")
  export MACHINE
  mkdir -p "$MACHINE/bin" "$MACHINE/tools" "$MACHINE/repo/scripts"
  cp "$SOURCE/scripts/install-deps" "$MACHINE/repo/scripts/"
  local tool
  for tool in dirname sort env; do ln -s "$(command -v $tool)" "$MACHINE/tools/$tool"; done
  for tool in dpkg-query apt-get id; do ln -s "$STANDINS/$tool" "$MACHINE/bin/$tool"; done
  echo 0 >"$MACHINE/uid"
  : >"$MACHINE/calls"
  : >"$MACHINE/dpkg-status"
  local package
  for package in "$@"; do
    if [[ $package == *:* ]]; then
      echo "${package%%:*} ${package#*:}" >>"$MACHINE/dpkg-status"
    else
      echo "$package ii" >>"$MACHINE/dpkg-status"
    fi
  done
}

# Gives the machine a stand-in command: node, npm or sudo.
Provide() {
  local tool
  for tool; do ln -s "$STANDINS/$tool" "$MACHINE/bin/$tool"; done
}

# Install GROUP...: runs the installer on the machine; its exit code goes to STATUS.
Install() {
  STATUS=0
  (cd "$MACHINE/repo" && PATH="$MACHINE/bin:$MACHINE/tools" "$BASH" scripts/install-deps "$@") \
    >"$MACHINE/out" 2>&1 || STATUS=$?
}

# The packages apt-get was asked to install, sorted, on one line.
Asked() {
  awk '$1 == "apt-get" && $2 == "install" { for (i = 3; i <= NF; ++i) if ($i !~ /^-/) print $i }' \
    "$MACHINE/calls" | sort | xargs
}

# The calls of one kind ("apt-get", "npm", "sudo") in order, one per line.
Calls() {
  awk -v kind="$1" '$1 == kind' "$MACHINE/calls"
}

# Words of $1 that are not in $2, and words in both.
Minus() {
  comm -23 <(tr ' ' '\n' <<<"$1" | sort -u) <(tr ' ' '\n' <<<"$2" | sort -u) | xargs
}
Both() {
  comm -12 <(tr ' ' '\n' <<<"$1" | sort -u) <(tr ' ' '\n' <<<"$2" | sort -u) | xargs
}

# Fresh machines: each group asks for its own packages and nothing of another's.
declare -A FRESH
for group in play web bench test; do
  NewMachine
  Install "$group"
  Check "fresh $group: exit code" 0 "$STATUS"
  Check "fresh $group: the package lists are updated first" "update -q" "$(Calls apt-get | head -n 1 | cut -d' ' -f2-)"
  FRESH[$group]=$(Asked)
done
for package in cmake ninja-build g++ libgtest-dev nlohmann-json3-dev libstb-dev libglfw3-dev libgles-dev; do
  CheckHas "fresh play asks for $package" " ${FRESH[play]} " "* $package *"
done
Check "fresh play asks for nothing of the other groups" "" \
  "$(Both "${FRESH[play]}" "emscripten nodejs npm libbenchmark-dev xvfb chromium")"
Check "fresh web: play's packages, Emscripten, fonttools and Node.js" "emscripten fonttools nodejs" "$(Minus "${FRESH[web]}" "${FRESH[play]}")"
Check "fresh bench: play's packages and Google Benchmark" "libbenchmark-dev" "$(Minus "${FRESH[bench]}" "${FRESH[play]}")"
Check "fresh test: everything web and bench ask for" "" "$(Minus "${FRESH[web]} ${FRESH[bench]}" "${FRESH[test]}")"
for package in npm xvfb chromium mono-mcs mono-runtime clang-14; do
  CheckHas "fresh test asks for $package" " ${FRESH[test]} " "* $package *"
done

# Half installed, one removed with its configuration kept ("rc"): exactly the rest is asked
# for, and a second run, with all of it installed, asks for nothing.
for group in play web bench test; do
  read -ra wanted <<<"${FRESH[$group]}"
  installed=() missing=()
  for i in "${!wanted[@]}"; do
    if [ $((i % 2)) -eq 0 ]; then installed+=("${wanted[i]}"); else missing+=("${wanted[i]}"); fi
  done
  removed=${installed[0]}
  NewMachine "$removed:rc" "${installed[@]:1}"
  if [[ " ${installed[*]} " == *" nodejs "* ]]; then Provide node; fi
  if [[ " ${installed[*]} " == *" npm "* ]]; then Provide npm; fi
  Install "$group"
  Check "half-installed $group: exactly the missing packages" \
    "$(printf '%s\n' "${missing[@]}" "$removed" | sort | xargs)" "$(Asked)"
  : >"$MACHINE/calls"
  Install "$group"
  Check "installed $group: apt-get is not called" "" "$(Calls apt-get)"
done

# Node.js and npm: a missing one is installed with the Debian packages; one found on PATH
# (not Debian's) is used as it is; the browser test tooling is installed once, never with a
# browser download of its own.
read -ra debian_only <<<"$(Minus "${FRESH[test]}" "nodejs npm")"
NewMachine "${debian_only[@]}"
Install test
Check "no node or npm: both are installed" "nodejs npm" "$(Asked)"
Check "no node or npm: then the tooling, without a browser download" \
  "npm ci --no-audit --no-fund --loglevel=error skip-download=1" "$(Calls npm)"
: >"$MACHINE/calls"
Install test
Check "tooling present: npm is not run again" "" "$(Calls npm)"

NewMachine "${debian_only[@]}"
Provide node npm
Install test
Check "node and npm on PATH: nothing is installed" "" "$(Calls apt-get)"
Check "node and npm on PATH: the tooling is installed" 1 "$(Calls npm | wc -l)"

NewMachine "${debian_only[@]}"
Provide node
Install test
Check "node without npm: npm alone is installed" "npm" "$(Asked)"

read -ra web_debian <<<"$(Minus "${FRESH[web]}" "nodejs")"
NewMachine "${web_debian[@]}"
Install web
Check "web without node: Node.js alone is installed" "nodejs" "$(Asked)"
Check "web: no npm and no tooling" "" "$(Calls npm)"

# Root, sudo, neither; a failing apt-get; a wrong group.
NewMachine cmake
echo 1000 >"$MACHINE/uid"
Provide sudo
Install play
Check "not root: every apt-get call goes through sudo" "$(Calls apt-get | wc -l)" "$(Calls sudo | grep -c ' apt-get ')"
CheckHas "not root: install goes through sudo" "$(Calls sudo | tail -n 1)" "sudo env DEBIAN_FRONTEND=noninteractive apt-get install *"

NewMachine cmake
echo 1000 >"$MACHINE/uid"
Install play
Check "not root and no sudo: fails" 1 "$STATUS"
CheckHas "not root and no sudo: says why" "$(cat "$MACHINE/out")" "*need root or sudo*"
Check "not root and no sudo: apt-get is not called" "" "$(Calls apt-get)"

NewMachine cmake
Provide sudo
Install play
Check "root: sudo is not used" "" "$(Calls sudo)"

NewMachine cmake
touch "$MACHINE/apt-fails"
Install play
Check "apt-get fails: the installer fails" 100 "$STATUS"

for args in "" "play nonsense"; do
  NewMachine
  # shellcheck disable=SC2086
  Install $args
  Check "install-deps $args: usage error" 2 "$STATUS"
  Check "install-deps $args: apt-get is not called" "" "$(Calls apt-get)"
done

Summary
