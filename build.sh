#!/usr/bin/env bash
# ./build.sh run        installs what is missing, builds and starts Plexaro
# ./build.sh test       installs what is missing, builds and runs every test
# ./build.sh test-asan  the tests again, built with AddressSanitizer and UBSan
# PLEXARO_JOBS=N limits the parallel compile jobs (default: every core)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ cmake ninja-build qt6-base-dev libtinyxml2-dev libmxml-dev libpcre2-dev libssl-dev
  rapidjson-dev p7zip-full libgtest-dev libgmock-dev libbenchmark-dev libmodbus-dev pkg-config ccache
  iproute2)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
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

run_tests() { # <build dir>
  ctest --test-dir "$1" --output-on-failure --parallel "$(( $(nproc) * 2 ))" --timeout 300
}

mode=${1:-run}
install_missing
case "$mode" in
  run)
    configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLEXARO_BUILD_TESTS=OFF
    exec build/release/bin/plexaro ;;
  test)
    configure_and_build build/debug -DCMAKE_BUILD_TYPE=Debug
    run_tests build/debug ;;
  test-asan)
    configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DPLEXARO_SANITIZE=ON -DPLEXARO_BUILD_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      run_tests build/asan ;;
  *) echo "usage: $0 run|test|test-asan" >&2; exit 2 ;;
esac
