#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine and builds Rondavex.
#   scripts/rondavex.sh start   build and start Rondavex as installed, on the user's own program folder
#   scripts/rondavex.sh test    build everything and run the whole test suite headless,
#                               then again under the sanitizers, then the fuzz runs
#   scripts/rondavex.sh package build the Debian package rondavex_<version>_<architecture>.deb
#                               (hardened, reproducible, checked by lintian and hardening-check)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${RONDAVEX_BUILD:-$here/build}"

# What every command builds with: the compiler and the libraries of the
# programs; the installed tree's icons are rendered from their drawings.
packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libsqlite3-dev libblkid-dev libxcb1-dev
          qt6-translations-l10n libmdb3 mdbtools-dev librsvg2-bin)
# The package is built with Debian's tools and checked by them (lintian,
# hardening-check of devscripts). The test command also builds the suite, with
# the readers it checks our files with and an X server for the windows' desktop
# properties, checks the package, and builds the suite a second time under the
# sanitizers with the fuzz targets: clang, its runtimes with libFuzzer, llvm-symbolizer.
package_tools=(dpkg-dev lintian devscripts)
case "${1:-}" in
package) packages+=("${package_tools[@]}") ;;
test) packages+=("${package_tools[@]}" libgtest-dev python3-xlrd libfreexl-dev poppler-utils mdbtools
                 desktop-file-utils appstream xvfb x11-utils clang-14 libclang-rt-14-dev llvm-14) ;;
esac

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    # The tests read Jet files back with the JavaScript reader mdb-reader; a node
    # that came from elsewhere is used as it is.
    if [ "${1:-}" = test ]; then
        command -v node >/dev/null || missing+=(nodejs)
        command -v npm >/dev/null || missing+=(npm)
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# mdb-reader, at the version of tests/support/jetlesen/package-lock.json, into
# the build folder's "jetlesen" that the build lays out.
install_jet_reader() {
    local dir="$build/jetlesen"
    if ! cmp -s "$dir/package-lock.json" "$dir/node_modules/.rondavex-lock" 2>/dev/null; then
        npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error
        cp "$dir/package-lock.json" "$dir/node_modules/.rondavex-lock"
    fi
}

configure_and_build() {
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$build" --parallel "$(nproc)"
}

# The per-user program folder, found as the programs find it.
user_folder() {
    local base="${XDG_DATA_HOME:-}" home="${HOME:-}"
    if [[ "$base" != /* ]]; then
        [[ "$home" == /* ]] || home="$(getent passwd "$(id -u)" | cut -d: -f6)"
        [[ "$home" == /* ]] || home=/
        base="$home/.local/share"
    fi
    realpath -m -s "$base/Rondavex"
}

# Earlier starts kept the collection in the build's program folder, which a
# clean rebuild deletes. Once, it is copied into the per-user folder where that
# does not exist yet; nothing there is ever replaced, and build/Rondavex stays
# as it is. Only a folder that differs from the shipped files holds anything of
# the user's.
carry_over_collection() {
    local old="$build/Rondavex" shipped="$1" new marker="$build/.collection-carried-over"
    new="$(user_folder)"
    [ -f "$old/Cd.ini" ] && [ ! -e "$marker" ] || return 0
    diff -rq --exclude=Rondavex --exclude=tools --exclude=jetimport --exclude='*.ldb' "$shipped" "$old" >/dev/null && return 0
    # A catalogue that a program still has open may be half written.
    local lock
    for lock in "$old"/*.ldb; do
        [ -e "$lock" ] || continue
        if ! flock -n -x "$lock" true; then
            echo "Rondavex still runs on $old: end it and start again, so that its collection can be copied to $new." >&2
            exit 1
        fi
    done
    local copied=""
    if [ ! -e "$new" ] && [ ! -L "$new" ]; then
        # Folders of the user's own data are the user's alone.
        (umask 077 && mkdir -p "$(dirname "$new")")
        local copy entry
        copy="$(mktemp -d "$new.XXXXXX")"
        for entry in "$old"/* "$old"/.[!.]*; do
            [ -e "$entry" ] || [ -L "$entry" ] || continue
            case "${entry##*/}" in Rondavex | tools | jetimport | *.ldb) continue ;; esac
            if ! cp -a "$entry" "$copy/"; then
                rm -rf "$copy"
                echo "The collection in $old could not be copied to $new; nothing was changed there." >&2
                exit 1
            fi
        done
        sync -f "$copy"
        # A rename: the folder appears whole or not at all, and one that
        # appeared meanwhile is kept.
        if mv -T "$copy" "$new" 2>/dev/null; then
            copied=yes
        else
            rm -rf "$copy"
        fi
    fi
    if [ -n "$copied" ]; then
        echo "The collection of earlier starts was copied from $old to $new, where Rondavex keeps it from now on; $old stays as it was." >&2
    else
        echo "Rondavex keeps its collection in $new now. That folder was there already, so the collection of earlier starts in $old was not copied; it stays there until $build is deleted." >&2
    fi
    : >"$marker"
}

# The whole suite again, built by clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (any report fails its test; leaks are not looked
# for, as Qt keeps some allocations to the end on purpose), then a minute of
# fuzzing for each reader of what comes from outside, the targets side by side.
sanitizer_suite() {
    local san="${RONDAVEX_SAN_BUILD:-$here/build-san}"
    export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
    # Warnings are the ordinary build's business: clang's differ from g++'s.
    cmake -S "$here" -B "$san" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
        -DRONDAVEX_SANITIZE=ON -DRONDAVEX_FUZZ=ON
    cmake --build "$san" --parallel "$(nproc)"
    build="$san" install_jet_reader
    cd "$san"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -LE fuzzlauf
    ctest --output-on-failure --parallel "$(nproc)" -L fuzzlauf
}

case "${1:-}" in
start)
    install_missing
    configure_and_build -DRONDAVEX_TESTS=OFF
    # Started as the package installs it, so that the collection lives in the
    # user's own folder, out of reach of a clean rebuild.
    stage="$build/stage"
    cmake --install "$build" --prefix "$stage" >/dev/null
    carry_over_collection "$stage/share/rondavex"
    exec "$stage/bin/rondavex"
    ;;
test)
    install_missing test
    configure_and_build -DRONDAVEX_WERROR=ON -DRONDAVEX_TESTS=ON
    install_jet_reader
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
    sanitizer_suite
    ;;
package)
    install_missing
    # Only what the package holds: no tests, no benchmarks.
    configure_and_build -DRONDAVEX_TESTS=OFF
    cd "$build"
    # Every file time in it is the last commit's (or the caller's
    # SOURCE_DATE_EPOCH): the configuration sets it for cpack.
    cpack -G DEB
    deb="$(ls -t rondavex_*.deb | head -n 1)"
    lintian --fail-on error,warning "$deb"
    dpkg-deb -x "$deb" _hardening
    # Debian 12 builds its C runtime without control flow protection.
    hardening-check --nocfprotection --quiet _hardening/usr/lib/rondavex/*
    rm -rf _hardening
    echo "$build/$deb"
    ;;
*)
    echo "usage: $0 start|test|package" >&2
    exit 2
    ;;
esac
