# The Debian packages the build needs; sourced by the run and test commands.
TARM_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libxml2-dev
  clang libclang-rt-14-dev lld xvfb xauth openbox libxcb1-dev libxcb-xtest0-dev fonts-dejavu-core fonts-dejavu-extra fonts-liberation poppler-utils
  qt6-translations-l10n acl)

install_missing() {
  local missing=()
  for p in "${TARM_PACKAGES[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}
