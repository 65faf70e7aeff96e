#!/usr/bin/env bash
# Configures (once) and builds the project incrementally, into build/ (a Debug
# build, the tests' own) or into BUILD_DIR with BUILD_TYPE.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/mammo-ccache}"
  # Paths relative to the checkout, and the build folder left out of the
  # hash, so that a second checkout of the same sources hits the cache.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

dir=${BUILD_DIR:-build}
if [[ ! -f $dir/build.ninja ]]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Debug}" "${launcher[@]}"
fi
cmake --build "$dir" --parallel "${BUILD_JOBS:-2}" "$@"
