#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: when everything is already present it does nothing.
# `install-deps.sh fuzz` also installs what scripts/fuzz.sh needs (clang,
# libFuzzer and the sanitizers' runtime, the symbolizer for readable stacks).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  qt6-svg-dev qt6-speech-dev qt6-speech-flite-plugin
  libgl-dev libsodium-dev libsqlite3-dev libxcb1-dev
  postgresql libpq-dev
  xvfb xauth poppler-utils unzip
  libxlsxwriter-dev
  libbenchmark-dev
  libmimalloc-dev
  fonts-dejavu-core
)
if [[ ${1:-} == fuzz ]]; then
  PACKAGES+=(clang libclang-rt-14-dev llvm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
