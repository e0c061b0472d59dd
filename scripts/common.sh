# shellcheck shell=bash
# Shared by ./play and ./test: configure and build a preset, link its binaries under build/.
# Sourced from the repository root.

JOBS=$(nproc)

# Native builds go through ccache. With paths taken relative to the checkout and the
# build folder left out of the hash, a fresh clone elsewhere on the same machine (as CI
# makes right after a session) reuses the objects the session compiled.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true

# Build PRESET [TARGET...]: configures the preset (cheap when nothing changed) and builds
# the targets, or everything.
Build() {
  local preset=$1
  shift
  local -a launcher=()
  if [ "$preset" != web ] && command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake --preset "$preset" --log-level=WARNING "${launcher[@]}" >/dev/null
  local -a targets=()
  if [ $# -gt 0 ]; then targets=(--target "$@"); fi
  cmake --build --preset "$preset" -j "$JOBS" "${targets[@]}"
}

# LinkBinary DIR NAME: points build/NAME at the executable NAME built under DIR.
LinkBinary() {
  local dir=$1 name=$2 binary
  binary=$(find "$dir" -path '*/CMakeFiles' -prune -o -type f -name "$name" -perm -u+x -print | head -n 1)
  if [ -z "$binary" ]; then
    echo "no executable $name under $dir" >&2
    return 1
  fi
  ln -sfn "${binary#build/}" "build/$name"
}
