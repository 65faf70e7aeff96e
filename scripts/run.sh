#!/usr/bin/env bash
# Builds the optimised program (RelWithDebInfo, in build-release/), creates the
# embedded demo database when it is absent, and starts the section program on it.
set -euo pipefail
cd "$(dirname "$0")/.."

out=build-release
BUILD_DIR=$out BUILD_TYPE=RelWithDebInfo bash scripts/build.sh --target mammo mammo-db mammo_assets

$out/app/mammo-db create @demo --demo

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: starting the program on a virtual screen (xvfb-run)." >&2
  exec xvfb-run -a $out/app/mammo "$@"
fi
exec $out/app/mammo "$@"
