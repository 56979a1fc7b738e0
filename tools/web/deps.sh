#!/usr/bin/env bash
# The libraries of the web build, from Debian's own source packages: fetched with `apt-get source`
# through an apt configuration of our own (deb-src lines for this machine's Debian suite), each
# file checked against the checksums its .dsc lists, unpacked with Debian's patches, and built
# once with Emscripten into a prefix keyed by the package versions and this script. Later runs
# find that prefix and build nothing. Emscripten's "ports" are never used (they download).
#
# Prints the prefix on its last line. Environment:
#   ZEPHYRAN_WEB_CACHE  where the apt state, sources and prefixes live
#                       (default: ${XDG_CACHE_HOME:-~/.cache}/zephyran-web)
#   ZEPHYRAN_DEBIAN_MIRROR, ZEPHYRAN_DEBIAN_SECURITY  the archive to ask
#   ZEPHYRAN_DEBIAN_SUITE  the suite (default: this machine's, from /etc/os-release)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

cache=${ZEPHYRAN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zephyran-web}
suite=${ZEPHYRAN_DEBIAN_SUITE:-$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")}
mirror=${ZEPHYRAN_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${ZEPHYRAN_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
jobs=${ZEPHYRAN_WEB_JOBS:-6}
packages=(libsdl2 bullet sqlite3 freetype libsdl2-ttf)

say() { echo "web deps: $*" >&2; }

# --- a private apt: its own sources, lists and archive cache; the system's apt is not touched.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/preferences.d"
cat >"$apt_dir/sources.list.new" <<EOF
deb-src [signed-by=$keyring] $mirror $suite main
deb-src [signed-by=$keyring] $mirror $suite-updates main
deb-src [signed-by=$keyring] $security $suite-security main
EOF
if ! cmp -s "$apt_dir/sources.list.new" "$apt_dir/sources.list"; then
  mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
  rm -f "$apt_dir/lists/"*Sources* "$apt_dir/updated"
else
  rm -f "$apt_dir/sources.list.new"
fi
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir" -o "Dir::Cache::archives=$apt_dir/archives"
  -o "Dir::Etc::Preferences=/nonexistent" -o "Dir::Etc::PreferencesParts=$apt_dir/preferences.d"
  -o "Debug::NoLocking=1")
[[ $(id -u) -eq 0 ]] && apt_opts+=(-o "APT::Sandbox::User=root")
# The source lists are fetched once; `tools/web/deps.sh --update` asks the archive again.
if [[ ! -e "$apt_dir/updated" || "${1:-}" == "--update" ]]; then
  say "reading the $suite source lists"
  apt-get "${apt_opts[@]}" update >&2
  touch "$apt_dir/updated"
fi

# The .dsc each package resolves to (the newest in the suite, its updates and security).
declare -A dsc_of
key_text="$(sha256sum "$0" | cut -d' ' -f1)"$'\n'
for pkg in "${packages[@]}"; do
  dsc=$(apt-get "${apt_opts[@]}" source --print-uris --only-source "$pkg" 2>/dev/null |
    awk '$2 ~ /\.dsc$/ {print $2; exit}')
  [[ -n "$dsc" ]] || { say "no source package $pkg in $suite"; exit 1; }
  dsc_of[$pkg]=$dsc
  key_text+="$dsc"$'\n'
done
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
prefix="$cache/prefix-$key"
if [[ -e "$prefix/.complete" ]]; then
  say "reusing $prefix"
  echo "$prefix"
  exit 0
fi

# --- fetch, check, unpack.
src="$cache/src"
mkdir -p "$src"
for pkg in "${packages[@]}"; do
  dsc=${dsc_of[$pkg]}
  if [[ ! -e "$src/$dsc" ]]; then
    say "fetching $pkg (${dsc%.dsc})"
    (cd "$src" && apt-get "${apt_opts[@]}" source --download-only --only-source "$pkg" >&2)
  fi
  # Every file the .dsc names, against its SHA-256 there (apt has checked the .dsc itself
  # against the signed lists).
  (cd "$src" && awk '/^Checksums-Sha256:/ {on=1; next} /^[^ ]/ {on=0} on && NF==3 {print $1 "  " $3}' \
    "$dsc" | sha256sum --quiet -c - >&2) || { say "checksum mismatch in $pkg"; exit 1; }
done

work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
unpack() {  # dsc -> the unpacked tree's path
  local dir="$work/${1%.dsc}"
  dpkg-source --no-check -x "$src/$1" "$dir" >/dev/null
  echo "$dir"
}

common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS=-O2
  -DCMAKE_CXX_FLAGS=-O2)
cmake_build() {  # source dir, extra cmake options...
  local s=$1
  shift
  emcmake cmake -S "$s" -B "$s/web-build" -G Ninja "${common[@]}" "$@" >&2
  cmake --build "$s/web-build" -j "$jobs" >&2
  cmake --install "$s/web-build" >&2
}

say "building SDL2"
d=$(unpack "${dsc_of[libsdl2]}")
cmake_build "$d" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

say "building Bullet"
d=$(unpack "${dsc_of[bullet]}")
cmake_build "$d" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
  -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF

say "building SQLite"
d=$(unpack "${dsc_of[sqlite3]}")
# The amalgamation is generated by the source tree's own tools on this machine (tclsh), then
# compiled for the web: no threads there, no extensions loaded from files.
(cd "$d" && mkdir -p native && cd native && ../configure --disable-tcl >/dev/null && make sqlite3.c sqlite3.h >/dev/null)
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
  -c "$d/native/sqlite3.c" -o "$d/native/sqlite3.o"
mkdir -p "$prefix/lib" "$prefix/include"
emar rcs "$prefix/lib/libsqlite3.a" "$d/native/sqlite3.o"
cp "$d/native/sqlite3.h" "$d/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
  cp "$d/native/sqlite3.h" "$prefix/include/"

say "building FreeType"
d=$(unpack "${dsc_of[freetype]}")
cmake_build "$d" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

say "building SDL2_ttf"
d=$(unpack "${dsc_of[libsdl2-ttf]}")
cmake_build "$d" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"

printf '%s' "$key_text" >"$prefix/.complete"
rm -rf "$work"
say "built $prefix"
echo "$prefix"
