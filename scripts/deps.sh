# Installs the Debian packages that building, running and testing need.
# Sourced by ./run and ./test. As root it installs what is missing; otherwise
# it prints the one command to run and stops.
ORBILO_PACKAGES=(
  cmake g++ make pkg-config dpkg-dev file
  libsqlite3-dev libicu-dev libfontconfig-dev libfreetype-dev libx11-dev libx11-xcb-dev libxext-dev libpng-dev libstb-dev
  googletest libgtest-dev libbenchmark-dev
  llvm binutils-mingw-w64-x86-64 clang libclang-rt-dev
  xvfb xdotool xclip x11-utils adwaita-icon-theme gtk-update-icon-cache fonts-dejavu-core imagemagick strace
)

orbilo_missing_packages() {
  local missing=() p
  for p in "${ORBILO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  echo "${missing[@]}"
}

orbilo_install_deps() {
  local missing
  missing=$(orbilo_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y $missing" >&2
    exit 1
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq $missing </dev/null
}

orbilo_build() {  # orbilo_build DIR [cmake options...]
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}
