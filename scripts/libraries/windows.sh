# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154 # its variables are read by, and its steps read those of, scripts/build-libraries
# The windows target of scripts/build-libraries: SDL2, libmikmod, giflib, libpng, zlib,
# libjpeg-turbo and GoogleTest, built for Windows x86-64 with mingw-w64 (cmake/windows-x86_64.cmake).
# GL and GLU are Windows' own (opengl32, glu32).

source_packages=(libsdl2 libmikmod giflib libpng1.6 zlib libjpeg-turbo)
tools=(g++-mingw-w64-x86-64-posix nasm cmake make ninja-build dpkg-dev googletest)
long_step=libsdl2
steps=(zlib libpng libjpeg_turbo giflib libmikmod googletest)

toolchain_file=$here/../cmake/windows-x86_64.cmake
cc=x86_64-w64-mingw32-gcc-posix
ar=x86_64-w64-mingw32-ar

toolchain_version() {
  "$cc" --version | head -n 1
  nasm --version
  dpkg-query -W -f='${Version}\n' googletest
  cat "$toolchain_file"
}

cmake_build() {  # <name> <source dir> [cmake options...]: configure, build and install
  local name=$1 source=$2
  shift 2
  cmake -S "$source" -B "$work/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DWINDOWS_LIBRARIES="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
  cmake --build "$work/build/$name" --parallel "$jobs"
  cmake --install "$work/build/$name"
}

# Compiles C sources of $1 (the rest of the arguments) into the static library $prefix/lib/$2.
compile_library() {
  local folder=$1 library=$2 source objects=()
  shift 2
  mkdir -p "$work/build/$library"
  for source in "$@"; do
    "$cc" -O2 -c "$folder/$source" -I "$folder" -o "$work/build/$library/${source%.c}.o"
    objects+=("$work/build/$library/${source%.c}.o")
  done
  "$ar" rcs "$prefix/lib/$library" "${objects[@]}"
}

build_zlib() {
  # Debian's tarball lacks both win32/ (zlib's own Windows makefile) and test/ (which its
  # CMakeLists builds unconditionally): the library's sources, compiled as they are.
  local source="$work/src/zlib"
  compile_library "$source" libz.a adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c \
    infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
  install -m 644 "$source/zlib.h" "$source/zconf.h" "$prefix/include/"
  write_pkg_config zlib 'zlib compression library' "$(fetched_version zlib)" -lz
}

build_libpng() {
  cmake_build libpng "$work/src/libpng1.6" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF \
    -DPNG_TESTS=OFF
}

build_libjpeg_turbo() {
  # Its SIMD code is nasm's.
  cmake_build libjpeg-turbo "$work/src/libjpeg-turbo" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_SIMD=ON -DWITH_TURBOJPEG=ON -DWITH_JAVA=OFF
}

build_giflib() {
  # giflib has neither configure nor CMake, and its Makefile builds a Unix shared library too.
  local source="$work/src/giflib"
  compile_library "$source" libgif.a dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c \
    openbsd-reallocarray.c quantize.c
  install -m 644 "$source/gif_lib.h" "$prefix/include/"
}

build_libmikmod() {
  # The static library alone (its shared and static targets both make libmikmod.a), with
  # Windows threads. No output driver: the program brings its own.
  local build="$work/build/libmikmod" driver drivers=()
  for driver in DS XAUDIO2 WINMM OPENAL SDL STDOUT PIPE AIFF WAV RAW; do drivers+=("-DENABLE_$driver=0"); done
  cmake -S "$work/src/libmikmod" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" -DWINDOWS_LIBRARIES="$prefix" -DENABLE_DL=0 -DENABLE_STATIC=1 \
    "${drivers[@]}"
  cmake --build "$build" --parallel "$jobs" --target mikmod-static
  install -m 644 "$build/libmikmod.a" "$prefix/lib/"
  # Its header includes <windows.h> for three types. They are written in its place, as
  # <windows.h> has them, so that <windows.h>, whose macros share the platform layer's names
  # (WM_CLOSE, VK_ESCAPE, ...), stays out of every file of the intro's that uses the library.
  local header="$prefix/include/mikmod.h"
  sed -e '/^#ifdef _WIN32$/,/^#define _MIKMOD_WIN32$/{' \
    -e 's|^#include <windows.h>$|typedef char CHAR;\ntypedef int BOOL;\ntypedef unsigned long ULONG;|' \
    -e '/^#include <\(io\|mmsystem\).h>$/d' -e '}' "$work/src/libmikmod/include/mikmod.h" >"$header"
  if grep -qE '#include <(windows|mmsystem)\.h>' "$header" || ! grep -q '^typedef unsigned long ULONG;$' "$header"; then
    echo "mikmod.h includes its Windows headers otherwise than expected: the patch needs updating" >&2
    return 1
  fi
  # Its header declares the library's functions for a DLL unless told it is linked statically.
  write_pkg_config libmikmod 'module player library' "$(fetched_version libmikmod)" -lmikmod
  sed -i 's|^Cflags: .*|& -DMIKMOD_STATIC|' "$prefix/lib/pkgconfig/libmikmod.pc"
}

build_libsdl2() {
  # Only what the intro uses: no joystick, haptic, sensors, 2D renderer or Vulkan.
  cmake_build libsdl2 "$work/src/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_RENDER=OFF -DSDL_VULKAN=OFF \
    -DSDL_POWER=OFF
}

build_googletest() {
  # Debian's googletest package is its source.
  cmake_build googletest /usr/src/googletest -DBUILD_GMOCK=OFF
}
