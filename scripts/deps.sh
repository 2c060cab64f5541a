#!/usr/bin/env bash
# Installs the Debian packages the build, the app and the tests need, only when one is missing.
# Packages named as arguments are added to the list.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libtweeny-dev libebur128-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  librsvg2-bin fonts-dejavu-core gettext
  clang libclang-rt-14-dev libc++-14-dev libc++abi-14-dev
  xvfb xauth sox
  libcurl4-openssl-dev libssl-dev
  # the Debian package: man page, CPack's dependency scan, and the package checks
  help2man file dpkg-dev lintian desktop-file-utils appstream man-db x11-utils
)
# The browser build's tests (tests/web) drive Debian's Chromium; scripts/web.sh names the
# browser build's own toolchain as arguments, installed by the same missing-only rule.
packages+=(chromium "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi
