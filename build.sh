#!/usr/bin/env bash
# ./build.sh run        installs what is missing, builds and starts Plexaro
# ./build.sh test       installs what is missing, builds and runs every test
# ./build.sh test-asan  the tests again, built with AddressSanitizer and UBSan
# ./build.sh fuzz [s]   the fuzz targets built with clang (build/fuzz), each run for s seconds
#                       (default 60), several at once; crashes land in fuzz/findings
# ./build.sh package    the Debian packages plexaro, libkorvu1 and libkorvu-dev (build/release/packages),
#                       each checked with lintian
# PLEXARO_JOBS=N limits the parallel compile jobs (default: every core)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ cmake ninja-build qt6-base-dev libtinyxml2-dev libmxml-dev libpcre2-dev libssl-dev
  rapidjson-dev p7zip-full libgtest-dev libgmock-dev libbenchmark-dev libmodbus-dev pkg-config ccache
  iproute2 desktop-file-utils file)
# What making and checking the Debian packages needs beyond the build.
PACKAGE_TOOLS=(dpkg-dev lintian)

install_missing() { # [extra packages...]
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

configure_and_build() { # <build dir> <cmake args...>
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@"
  fi
  cmake --build "$dir" --parallel "${PLEXARO_JOBS:-$(nproc)}"
}

# The release tree of the program and the packages: no tests or benchmarks; installed, it takes
# the Debian layout of /usr. Its settings are given on every configure, so an older tree follows.
RELEASE_ARGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLEXARO_BUILD_TESTS=OFF -DPLEXARO_BUILD_BENCH=OFF
  -DCMAKE_INSTALL_PREFIX=/usr)
build_release() {
  cmake -S . -B build/release -G Ninja "${RELEASE_ARGS[@]}" >/dev/null
  configure_and_build build/release
}

make_packages() {
  build_release
  rm -rf build/release/packages
  cpack --config build/release/CPackConfig.cmake
  local status=0
  for deb in build/release/packages/*.deb; do
    echo "lintian $(basename "$deb")"
    lintian --fail-on error "$deb" || status=1
  done
  return $status
}

run_tests() { # <build dir>
  ctest --test-dir "$1" --output-on-failure --parallel "$(( $(nproc) * 2 ))" --timeout 300
}

mode=${1:-run}
if [ "$mode" = package ]; then install_missing "${PACKAGE_TOOLS[@]}"; else install_missing; fi
case "$mode" in
  run)
    build_release
    exec build/release/bin/plexaro ;;
  test)
    configure_and_build build/debug -DCMAKE_BUILD_TYPE=Debug
    run_tests build/debug ;;
  test-asan)
    configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DPLEXARO_SANITIZE=ON -DPLEXARO_BUILD_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      run_tests build/asan ;;
  package)
    make_packages ;;
  fuzz)
    install_missing clang libclang-rt-dev
    exec scripts/fuzz.sh "${2:-60}" ;;
  *) echo "usage: $0 run|test|test-asan|package|fuzz [seconds]" >&2; exit 2 ;;
esac
