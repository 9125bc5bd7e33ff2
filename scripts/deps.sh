#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Sourced by ./run and ./test; safe to run again.
set -euo pipefail

CUBESHOT_PACKAGES=(
  cmake ninja-build g++ pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev
  nlohmann-json3-dev libstb-dev fonts-dejavu-core fonts-comfortaa
  libpugixml-dev libfmt-dev libutfcpp-dev libcli11-dev
  # Drawing without a display (render tests, screenshots): Mesa's software GL through EGL.
  libgl1-mesa-dri libegl1 libegl-mesa0 libgles2
)
# Only ./test needs these: the fuzz build (libFuzzer comes with clang's runtime libraries).
CUBESHOT_TEST_PACKAGES=(clang-16 libclang-rt-16-dev)

cubeshot_install_deps() {
  local missing=()
  local p
  for p in "${CUBESHOT_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
