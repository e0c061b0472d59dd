# shellcheck shell=bash
# The tally of the shell script tests: Check and CheckHas record a result, Summary prints
# the closing "N passed, N failed" line and fails the test when anything failed. Each test
# gets a scratch folder WORK, removed at exit, and in it STANDINS for its stand-in commands.

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
readonly STANDINS=$WORK/standins
mkdir -p "$STANDINS"

PASSED=0
FAILED=0

# Check NAME EXPECTED ACTUAL
Check() {
  if [ "$2" = "$3" ]; then
    PASSED=$((PASSED + 1))
  else
    FAILED=$((FAILED + 1))
    printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
  fi
}

# CheckHas NAME TEXT PATTERN: TEXT matches the glob PATTERN.
CheckHas() {
  # shellcheck disable=SC2053
  if [[ $2 == $3 ]]; then
    PASSED=$((PASSED + 1))
  else
    FAILED=$((FAILED + 1))
    printf 'FAIL %s\n  expected to match: %s\n  actual:   %s\n' "$1" "$3" "$2"
  fi
}

Summary() {
  echo "$PASSED passed, $FAILED failed"
  [ "$FAILED" -eq 0 ]
}
