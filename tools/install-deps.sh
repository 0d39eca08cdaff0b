#!/usr/bin/env bash
# Installs the Debian packages the program, its tests and its benchmarks need,
# only those that are missing. Installing needs root or sudo; once every
# package is there, nothing else does (the tests' server runs as the user).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-image-formats-plugins
  qt6-translations-l10n libqt6svg6 libgl-dev
  libsqlcipher-dev sqlcipher libpq-dev
  postgresql postgresql-contrib
  libbenchmark-dev
  fonts-noto-cjk fonts-liberation2
  xvfb xauth imagemagick openssl
)
if [ "${1:-}" = "--with-fuzz" ]; then packages+=(clang libclang-rt-14-dev); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Installing them needs root, and sudo is not available here: ask an administrator to run" >&2
  echo "  apt-get install ${missing[*]}" >&2
  echo "(or run tools/install-deps.sh as root); everything else runs as an ordinary user." >&2
  exit 1
fi
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
as_root apt-get update -q
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
