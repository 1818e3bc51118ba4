#!/usr/bin/env bash
# Cross-builds the third-party libraries for WebAssembly from Debian source packages into a cache
# outside the clone, and prints the install prefix. The cache key covers the source package
# versions, the compiler version and this script (which holds every build option), so a change to
# any of them builds a fresh prefix and an unchanged one is reused as it is.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
jobs="${POPCOMB_WEB_JOBS:-$(nproc)}"
cache_root="${POPCOMB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/popcomb-web}"
export NODE_PATH=/usr/share/nodejs

sources=(zlib tinyxml2 freetype libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf sqlite3 mpg123 libwebp)

# The version apt would fetch for a source package.
source_version() {
    apt-get source --print-uris --only-source "$1" 2>/dev/null |
        sed -n "s/^'[^']*\/$1_\([^']*\)\.dsc'.*/\1/p" | head -n1
}

cache_key() {
    {
        for p in "${sources[@]}"; do echo "$p $(source_version "$p")"; done
        emcc --version | head -n1
        cat "${BASH_SOURCE[0]}"
    } | sha256sum | cut -c1-16
}

key="$(cache_key)"
prefix="$cache_root/$key"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi
# One build per key at a time: a second run (another clone, say) waits and then reuses it.
mkdir -p "$cache_root"
exec 9>"$cache_root/.lock-$key"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work="$cache_root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
log="$work/build.log"
echo "Building the wasm libraries into $prefix (log: $log)" >&2

# Unpacks a source package into $work/<package>. Falls back to the upstream tarball plus Debian's
# patch series where `apt-get source` cannot verify the package (a missing upstream signature).
fetch() {
    local package="$1" dir="$work/src-$1"
    mkdir -p "$dir"
    (
        cd "$dir"
        if ! apt-get source -q --only-source "$package" >>"$log" 2>&1; then
            local orig debian tree
            orig="$(ls "$package"_*.orig.tar.* | grep -v '\.asc$' | head -n1)"
            debian="$(ls "$package"_*.debian.tar.* | head -n1)"
            tree="$package-manual"
            mkdir -p "$tree"
            tar -xf "$orig" -C "$tree" --strip-components=1
            tar -xf "$debian" -C "$tree"
            if [ -f "$tree/debian/patches/series" ]; then
                grep -v '^\s*#' "$tree/debian/patches/series" | while read -r patch _; do
                    [ -n "$patch" ] && patch -d "$tree" -p1 -s <"$tree/debian/patches/$patch"
                done
            fi
        fi
    )
    find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1
}

cmake_build() {
    local src="$1"
    shift
    emcmake cmake -S "$src" -B "$src/build-wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        "$@" >>"$log" 2>&1
    cmake --build "$src/build-wasm" -j "$jobs" >>"$log" 2>&1
    cmake --install "$src/build-wasm" >>"$log" 2>&1
}

build_zlib() {
    local src
    src="$(fetch zlib)"
    (cd "$src" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j "$jobs" libz.a &&
        emmake make install) >>"$log" 2>&1
}

build_tinyxml2() {
    cmake_build "$(fetch tinyxml2)" -DBUILD_SHARED_LIBS=OFF -Dtinyxml2_BUILD_TESTING=OFF
}

build_freetype() {
    cmake_build "$(fetch freetype)" -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# The web pack's textures are lossless WebP; the program only decodes them.
build_webp() {
    cmake_build "$(fetch libwebp)" -DBUILD_SHARED_LIBS=OFF -DWEBP_ENABLE_SIMD=OFF -DWEBP_BUILD_ANIM_UTILS=OFF \
        -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF \
        -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF
}

build_sdl2() {
    cmake_build "$(fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

build_sdl2_image() {
    cmake_build "$(fetch libsdl2-image)" -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF
}

build_sdl2_mixer() {
    cmake_build "$(fetch libsdl2-mixer)" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
        -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_SAMPLES=OFF
}

build_sdl2_ttf() {
    cmake_build "$(fetch libsdl2-ttf)" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2TTF_SAMPLES=OFF
}

build_sqlite3() {
    local src
    src="$(fetch sqlite3)"
    (
        cd "$src"
        mkdir -p build-host && cd build-host
        ../configure --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c
        emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION
        emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
        mkdir -p "$prefix/include" && cp sqlite3.h "$prefix/include/"
    ) >>"$log" 2>&1
}

build_mpg123() {
    local src
    src="$(fetch mpg123)"
    (cd "$src" && emconfigure ./configure --host=i686-pc-linux-gnu --with-cpu=generic_fpu --disable-modules \
        --disable-components --enable-libmpg123 --disable-shared --prefix="$prefix" &&
        emmake make -j "$jobs" && emmake make install) >>"$log" 2>&1
}

run() {
    local name="$1" start=$SECONDS
    if ! "build_$name"; then
        echo "the wasm build of $name failed; see $log" >&2
        return 1
    fi
    echo "  $name: $((SECONDS - start)) s" >&2
}

mkdir -p "$prefix/lib" "$prefix/include"
# SDL2's configure checks take minutes on one core: run them beside the libraries that do not need it.
run sdl2 & sdl_job=$!
run zlib && run tinyxml2 && run sqlite3 && run mpg123 && run freetype && run webp
wait "$sdl_job"
run sdl2_image && run sdl2_mixer && run sdl2_ttf
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
