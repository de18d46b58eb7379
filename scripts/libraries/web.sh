# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154 # its variables are read by, and its steps read those of, scripts/build-libraries
# The web target of scripts/build-libraries: SDL2, libmikmod, giflib, libpng, zlib,
# libjpeg-turbo, GLU's mipmap code and GoogleTest, built to WebAssembly with emscripten.

source_packages=(libsdl2 libmikmod giflib libpng1.6 zlib libjpeg-turbo libglu)
tools=(emscripten cmake make ninja-build dpkg-dev googletest)
# SDL2's configure takes the longest (its checks run emcc one by one).
long_step=libsdl2
steps=(zlib libpng libjpeg_turbo giflib libmikmod libglu googletest)

# emscripten's own JS tools find their node modules (acorn, ...) only here on Debian.
export NODE_PATH=/usr/share/nodejs

toolchain_version() {
  emcc --version | head -n 1
  dpkg-query -W -f='${Version}\n' googletest
}

# CMake's try-runs (libjpeg-turbo's word size among them) run under this. emcmake's default
# passes node 20 an option it refuses, and node's own fetch makes this emscripten's output try
# to fetch its .wasm by file name instead of reading it.
emulator() { echo "$(command -v node);--no-experimental-fetch"; }

cmake_build() {  # <name> <source dir> [cmake options...]: configure, build and install
  local name=$1 source=$2
  shift 2
  emcmake cmake -S "$source" -B "$work/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(emulator)" "$@"
  cmake --build "$work/build/$name" --parallel "$jobs"
  cmake --install "$work/build/$name"
}

build_zlib() {
  # Debian's tarball drops zlib's test/ folder, which its CMakeLists builds unconditionally,
  # so zlib's own configure script makes the static library instead.
  cd "$work/src/zlib"
  emconfigure ./configure --static --prefix="$prefix"
  emmake make -j "$jobs" libz.a
  emmake make install
}

build_libpng() {
  cmake_build libpng "$work/src/libpng1.6" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF \
    -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF
}

build_libjpeg_turbo() {
  cmake_build libjpeg-turbo "$work/src/libjpeg-turbo" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_SIMD=OFF -DWITH_TURBOJPEG=ON -DWITH_JAVA=OFF
}

build_giflib() {
  # giflib has neither configure nor CMake: its Makefile, only for the static library.
  cd "$work/src/giflib"
  emmake make -j "$jobs" libgif.a
  install -m 644 gif_lib.h "$prefix/include/"
  install -m 644 libgif.a "$prefix/lib/"
}

build_libmikmod() {
  # Its shared and static targets both make libmikmod.a here, which Ninja refuses: Unix
  # Makefiles and the static target alone. No output driver: the program brings its own.
  local build="$work/build/libmikmod" driver drivers=()
  for driver in ALSA OSS PULSE SNDIO SDL OPENAL STDOUT PIPE AIFF WAV RAW; do drivers+=("-DENABLE_$driver=0"); done
  emcmake cmake -S "$work/src/libmikmod" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(emulator)" -DENABLE_THREADS=0 -DENABLE_DL=0 -DENABLE_STATIC=1 "${drivers[@]}"
  cmake --build "$build" --parallel "$jobs" --target mikmod-static
  install -m 644 "$work/src/libmikmod/include/mikmod.h" "$prefix/include/"
  install -m 644 "$build/libmikmod.a" "$prefix/lib/"
  # The one its static target does not write, for the program's pkg-config lookup.
  write_pkg_config libmikmod 'module player library' "$(fetched_version libmikmod)" -lmikmod
}

build_libglu() {
  # Only GLU's image code (gluScaleImage, gluBuild2DMipmaps): the emulation has gluPerspective.
  # WebGL 1 has no pixel-store state but the two alignments; asking for the rest leaves the
  # answer unwritten and setting it is an error. Those are 0 in WebGL, which is what the code
  # then reads, and its calls to set them go.
  local source="$work/src/libglu" mipmap="$work/src/libglu/src/libutil/mipmap.c"
  local names='(ROW_LENGTH|SKIP_ROWS|SKIP_PIXELS|LSB_FIRST|SWAP_BYTES|SKIP_IMAGES|IMAGE_HEIGHT)'
  sed -E -i \
    -e "s/glGetIntegerv\(GL_(UN)?PACK_$names, *&([^)]+)\);/\3 = 0;/" \
    -e "s/glPixelStorei\(GL_(UN)?PACK_$names, *[^;]*\);/(void)0;/" "$mipmap"
  if grep -qE "gl(GetIntegerv|PixelStorei)\(GL_(UN)?PACK_$names" "$mipmap"; then
    echo "GLU's mipmap.c still touches pixel-store state WebGL lacks: the patch needs updating" >&2
    return 1
  fi
  mkdir -p "$work/build/libglu"
  emcc -O2 -c "$mipmap" -I "$source/include" -I "$source/src/include" -o "$work/build/libglu/mipmap.o"
  emar rcs "$prefix/lib/libGLU.a" "$work/build/libglu/mipmap.o"
  install -D -m 644 "$source/include/GL/glu.h" "$prefix/include/GL/glu.h"
}

build_libsdl2() {
  cmake_build libsdl2 "$work/src/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

build_googletest() {
  # Debian's googletest package is its source; for the wasm tests, without threads.
  cmake_build googletest /usr/src/googletest -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON
}
