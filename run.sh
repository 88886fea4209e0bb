#!/usr/bin/env bash
# Builds the program and starts it in an installation directory:
# the one given as argument, or the ready installation the build produces
# (build/drive/TALV16, with build/drive as the drive that holds \AEAT\200,
# \D2_2016 and \TALV15).  A directory given that is empty or does not exist
# is prepared as an installation first.
#
#   ./run.sh                 the ready installation (your data)
#   ./run.sh DIR             the installation in DIR
#   ./run.sh --sample [DIR]  a fresh copy of the sample installation (five
#                            finished declarations) in build/sample, or in
#                            DIR when given (which must be new or empty)
set -euo pipefail
caller_dir="$PWD"
cd "$(dirname "$0")"

sample=""
if [ "${1:-}" = "--sample" ]; then
  sample=yes
  shift
fi

say() { printf '%s\n' "$*" >&2; }

# The build, with its progress on the terminal: the first one compiles the
# whole program (a few minutes on two cores); later ones only what changed.
if [ -n "$sample" ]; then
  targets=(talv16 sample)
else
  targets=(talv16 installation make_installation)
fi
if [ ! -f build/src/talv16 ]; then
  say "run.sh: first build of TALVERA-16: it compiles the whole program and takes a few minutes."
fi
# Configured once; later builds configure again by themselves when a
# CMakeLists.txt changed.
if [ ! -f build/CMakeCache.txt ]; then
  say "run.sh: configuring the build in build/ ..."
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
say "run.sh: building ${targets[*]} ..."
# Progress lines ("[ 42%] Building ...") are shown; the list of targets
# already up to date is not.
set +e
cmake --build build -j"${JOBS:-2}" --target "${targets[@]}" 2>&1 |
  grep --line-buffered -v -e '^\[ *[0-9]*%\] Built target' -e '^Consolidate compiler generated'
built=${PIPESTATUS[0]}
set -e
if [ "$built" -ne 0 ]; then
  say "run.sh: the build failed (see the messages above)."
  exit 1
fi
program="$PWD/build/src/talv16"

if [ -n "$sample" ]; then
  # The sample is copied fresh at every start, apart from your data: what
  # you try on it is not kept.
  drive="${1:-build/sample}"
  case "$drive" in /*) ;; *) [ -n "${1:-}" ] && drive="$caller_dir/$drive" ;; esac
  if [ -n "${1:-}" ] && [ -e "$drive" ] && [ -n "$(ls -A "$drive")" ]; then
    say "run.sh: $drive is not empty: the sample goes into a new or empty folder."
    exit 1
  fi
  [ -z "${1:-}" ] && rm -rf "$drive"
  mkdir -p "$drive"
  cp -R build/sample-master/. "$drive"/
  dir="$drive/TALV16"
  say "run.sh: starting TALVERA-16 on the sample installation $dir"
else
  dir="${1:-build/drive/TALV16}"
  # A directory given as argument is taken from where the command was typed.
  case "$dir" in /*) ;; *) [ -n "${1:-}" ] && dir="$caller_dir/$dir" ;; esac
  # An empty or new directory becomes an installation first.
  if [ ! -e "$dir" ] || { [ -d "$dir" ] && [ -z "$(ls -A "$dir")" ]; }; then
    say "run.sh: preparing $dir as a new installation ..."
    build/tools/make_installation --at "$dir" data/soctexto.txt
  fi
  say "run.sh: starting TALVERA-16 in $dir"
fi
cd "$dir"
exec "$program"
