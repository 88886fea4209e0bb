#!/usr/bin/env bash
# Builds the program and starts it in an installation directory:
# the one given as argument, or the ready installation the build produces
# (build/drive/TALV16, with build/drive as the drive that holds \AEAT\200,
# \D2_2016 and \TALV15).  A directory given that is empty or does not exist
# is prepared as an installation first.
set -euo pipefail
caller_dir="$PWD"
cd "$(dirname "$0")"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${JOBS:-2}" --target talv16 installation make_installation >/dev/null
dir="${1:-build/drive/TALV16}"
# A directory given as argument is taken from where the command was typed.
case "$dir" in /*) ;; *) [ -n "${1:-}" ] && dir="$caller_dir/$dir" ;; esac
program="$PWD/build/src/talv16"
# An empty or new directory becomes an installation first.
if [ ! -e "$dir" ] || { [ -d "$dir" ] && [ -z "$(ls -A "$dir")" ]; }; then
  build/tools/make_installation --at "$dir" data/soctexto.txt
fi
cd "$dir"
exec "$program"
