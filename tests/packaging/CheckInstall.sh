#!/usr/bin/env bash
# An installed Plexaro works as a user and a C programmer meet it: the tree holds what it should
# and nothing else (no test, benchmark or fake device), with the right modes; the program starts
# offscreen from it, finds its resources there and writes nothing into it; Korvu's shared library
# has its name and exactly its recorded exports; and a C program builds and runs against it
# through pkg-config and through CMake's find_package(Korvu).
#
# CheckInstall.sh <source dir> <root> <libdir> [<staging dir> <build dir>]
#   root        the install prefix as it lies on disk (/usr for the packages)
#   libdir      the library folder under it (lib/x86_64-linux-gnu)
#   staging dir the build dir is installed afresh with --prefix <root>, where root is the staging
#               dir followed by the build's configured prefix: the files' own paths (korvu.pc)
#               name that prefix, and pkg-config is told to find them under the staging dir.
#               Without it the files are the packages', listed by dpkg, and must belong to root.
#
# KORVU_USER_LINK_FLAGS: extra link flags of the C program (a sanitizer build's library needs the
# sanitizers' runtime linked into the program).
set -euo pipefail
user_link_flags=${KORVU_USER_LINK_FLAGS:-}
src=$(cd "$1" && pwd)
root=$2
libdir=$3
stage=${4:-}
build=${5:-}

if [ -n "$stage" ]; then
  rm -rf "$stage"
  cmake --install "$build" --prefix "$root" >"$stage.log" 2>&1 || { cat "$stage.log"; exit 1; }
  stage=$(cd "$stage" && pwd)
fi
root=$(cd "$root" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# ---- What is installed -----------------------------------------------------------------------
{
  echo bin/plexaro
  (cd "$src/resources" && find . -type f | sed 's|^\./|share/plexaro/|')
  for f in libkorvu.so.1.0.0 libkorvu.so.1 libkorvu.so pkgconfig/korvu.pc cmake/Korvu/KorvuConfig.cmake \
    cmake/Korvu/KorvuConfigVersion.cmake; do
    echo "$libdir/$f"
  done
  echo include/korvu/Korvu.h
  echo share/applications/plexaro.desktop
  for size in 48x48 128x128 256x256; do echo "share/icons/hicolor/$size/apps/plexaro.png"; done
  echo share/icons/hicolor/scalable/apps/plexaro.svg
  echo share/doc/plexaro/README.md
  for package in plexaro libkorvu1 libkorvu-dev; do
    echo "share/doc/$package/copyright"
    echo "share/doc/$package/changelog.gz"
  done
} | sort >"$work/expected"

if [ -n "$stage" ]; then
  (cd "$root" && find . ! -type d | sed 's|^\./||') | sort >"$work/installed"
else
  dpkg -L plexaro libkorvu1 libkorvu-dev | grep "^$root/" | sed "s|^$root/||" | sort -u >"$work/listed"
  while read -r f; do [ -d "$root/$f" ] || echo "$f"; done <"$work/listed" >"$work/installed"
fi
# The exported targets' per-configuration file is named after the build type.
grep -v "^$libdir/cmake/Korvu/KorvuConfig-[a-z]*\.cmake$" "$work/installed" >"$work/installed.main" || true
[ "$(grep -c "^$libdir/cmake/Korvu/KorvuConfig-[a-z]*\.cmake$" "$work/installed")" -eq 1 ] \
  || fail "no single per-configuration file of the exported targets"
if ! diff -u "$work/expected" "$work/installed.main" >"$work/diff"; then
  fail "the installed files differ from the expected ones (- missing, + extra):"
  cat "$work/diff"
fi

# Modes: 0755 for the program and every folder, 0644 for everything else; links are links.
while read -r f; do
  path="$root/$f"
  if [ -L "$path" ]; then
    continue
  fi
  want=644
  [ "$f" = bin/plexaro ] && want=755
  mode=$(stat -c %a "$path")
  [ "$mode" = "$want" ] || fail "$f has mode $mode, not $want"
  if [ -z "$stage" ]; then
    owner=$(stat -c %U:%G "$path")
    [ "$owner" = root:root ] || fail "$f belongs to $owner"
  fi
done <"$work/installed"
for dir in bin share/plexaro share/plexaro/Model share/plexaro/Lang "$libdir/cmake/Korvu" include/korvu \
  share/icons/hicolor/48x48/apps share/doc/plexaro; do
  mode=$(stat -c %a "$root/$dir")
  [ "$mode" = 755 ] || fail "folder $dir has mode $mode, not 755"
done

# ---- The desktop entry --------------------------------------------------------------------------
desktop="$root/share/applications/plexaro.desktop"
desktop-file-validate "$desktop" || fail "plexaro.desktop does not validate"
for line in Exec=plexaro Icon=plexaro Type=Application; do
  grep -qx "$line" "$desktop" || fail "plexaro.desktop has no line $line"
done
for size in 48 128 256; do
  file "$root/share/icons/hicolor/${size}x${size}/apps/plexaro.png" | grep -q "PNG image data, $size x $size," \
    || fail "the ${size}x${size} icon is no PNG of that size"
done

# ---- Korvu as a shared library -----------------------------------------------------------------
[ "$(readlink "$root/$libdir/libkorvu.so.1")" = libkorvu.so.1.0.0 ] || fail "libkorvu.so.1 does not name libkorvu.so.1.0.0"
[ "$(readlink "$root/$libdir/libkorvu.so")" = libkorvu.so.1 ] || fail "libkorvu.so does not name libkorvu.so.1"
soname=$(readelf -d "$root/$libdir/libkorvu.so.1.0.0" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
[ "$soname" = libkorvu.so.1 ] || fail "SONAME is '$soname', not libkorvu.so.1"
cmake -DLIBRARY="$root/$libdir/libkorvu.so.1.0.0" -DRECORD="$src/src/korvu/korvu.map" \
  -DHEADER="$root/include/korvu/Korvu.h" -P "$src/tests/korvu/CheckExports.cmake" || fail "exports of the installed library"
cmp -s "$src/src/korvu/Korvu.h" "$root/include/korvu/Korvu.h" || fail "the installed Korvu.h is not the source's"
# The protocol secrets are build settings of the library, never part of what programs build with.
if grep -Eq '[0-9A-Fa-f]{32}' "$root/$libdir/pkgconfig/korvu.pc" "$root/$libdir"/cmake/Korvu/*.cmake; then
  fail "korvu.pc or the CMake package holds a long hex value"
fi

# ---- The program ---------------------------------------------------------------------------------
touch "$work/before"
sh "$src/tests/shell/StartLine.sh" "$root/bin/plexaro" "$work/start" || fail "the installed program did not start"
written=$(find "$root/bin" "$root/share/plexaro" -newer "$work/before" | head -5)
[ -z "$written" ] || fail "the program wrote into the installed tree: $written"

# ---- A C program against Korvu -------------------------------------------------------------------
cat >"$work/korvu_version.c" <<'EOF'
#include <korvu/Korvu.h>
#include <stdio.h>

int main(void)
{
    if (Korvu_Init() != KORVU_OK || Korvu_Exit() != KORVU_OK)
        return 1;
    printf("%d.%d.%d\n", KORVU_VERSION_MAJOR, KORVU_VERSION_MINOR, KORVU_VERSION_PATCH);
    return 0;
}
EOF
if [ -n "$stage" ]; then
  export PKG_CONFIG_PATH="$root/$libdir/pkgconfig" PKG_CONFIG_SYSROOT_DIR="$stage"
  export LD_LIBRARY_PATH="$root/$libdir"
fi
version=$(pkg-config --modversion korvu) || fail "pkg-config does not know korvu"
# shellcheck disable=SC2046 # the flags are words
cc -std=c99 -pedantic-errors -Wall -Wextra -Werror -o "$work/by_pkgconfig" "$work/korvu_version.c" \
  $(pkg-config --cflags --libs korvu) $user_link_flags || fail "the C program does not build with pkg-config"
out=$("$work/by_pkgconfig") || fail "the C program built with pkg-config does not run"
[ "$out" = "$version" ] || fail "the C program prints '$out', pkg-config says '$version'"
echo "pkg-config: Korvu $out"

mkdir "$work/cmake_user"
cp "$work/korvu_version.c" "$work/cmake_user/"
cat >"$work/cmake_user/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(KorvuUser LANGUAGES C)
find_package(Korvu ${version%%.*} REQUIRED)
add_executable(korvu_version korvu_version.c)
target_link_libraries(korvu_version PRIVATE Korvu::korvu)
EOF
if cmake -S "$work/cmake_user" -B "$work/cmake_user/build" -G Ninja -DCMAKE_PREFIX_PATH="$root" \
  "-DCMAKE_EXE_LINKER_FLAGS=$user_link_flags" >"$work/cmake.log" 2>&1 \
  && cmake --build "$work/cmake_user/build" >>"$work/cmake.log" 2>&1; then
  out=$("$work/cmake_user/build/korvu_version") || fail "the C program built with CMake does not run"
  [ "$out" = "$version" ] || fail "the C program built with CMake prints '$out', not '$version'"
  echo "find_package: Korvu $out"
else
  fail "the C program does not build with find_package(Korvu)"
  cat "$work/cmake.log"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "the installed tree under $root works"
