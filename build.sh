#!/usr/bin/env bash
# ./build.sh run        installs what is missing, builds and starts Plexaro
# ./build.sh test       installs what is missing, builds every test with AddressSanitizer and UBSan
#                       (build/test) and runs them
# ./build.sh fuzz [s]   the fuzz targets built with clang (build/fuzz), each run for s seconds
#                       (default 60), several at once; crashes land in fuzz/findings
# ./build.sh package    the Debian packages plexaro, libkorvu1 and libkorvu-dev (build/release/packages),
#                       each checked with lintian
# PLEXARO_JOBS=N limits the parallel compile jobs (default: every core)
# PLEXARO_DEBUG_INFO=-g1 gives the test trees line tables only (default -g): enough for
#                       backtraces and sanitizer reports, and quicker to build; CI uses it
# PLEXARO_TEST_WHOLE=ON runs each test program as one CTest test, all its tests in one process
#                       (default OFF: one CTest test per test, for ctest -R); CI uses it
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ cmake ninja-build qt6-base-dev libtinyxml2-dev libmxml-dev libpcre2-dev libssl-dev
  rapidjson-dev p7zip-full libgtest-dev libgmock-dev libbenchmark-dev libmodbus-dev pkg-config ccache
  iproute2 desktop-file-utils file mold)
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

# A tree's settings are given on every configure, so an older tree follows them.
configure_and_build() { # <build dir> <cmake args...>
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel "${PLEXARO_JOBS:-$(nproc)}"
}

DEBUG_INFO=${PLEXARO_DEBUG_INFO:--g}
TEST_ARGS=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_C_FLAGS_DEBUG=$DEBUG_INFO" "-DCMAKE_CXX_FLAGS_DEBUG=$DEBUG_INFO"
  "-DPLEXARO_TEST_PROGRAMS_WHOLE=${PLEXARO_TEST_WHOLE:-OFF}")

# The release tree of the program and the packages: no tests or benchmarks; installed, it takes
# the Debian layout of /usr.
RELEASE_ARGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DPLEXARO_BUILD_TESTS=OFF -DPLEXARO_BUILD_BENCH=OFF
  -DCMAKE_INSTALL_PREFIX=/usr)
build_release() {
  configure_and_build build/release "${RELEASE_ARGS[@]}"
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
    # One tree serves both: every test runs under the sanitizers, so a memory or undefined-behaviour
    # fault fails the run, and the tests are compiled once.
    configure_and_build build/test "${TEST_ARGS[@]}" -DPLEXARO_SANITIZE=ON
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      run_tests build/test ;;
  package)
    make_packages ;;
  fuzz)
    install_missing clang libclang-rt-dev
    exec scripts/fuzz.sh "${2:-60}" ;;
  *) echo "usage: $0 run|test|package|fuzz [seconds]" >&2; exit 2 ;;
esac
