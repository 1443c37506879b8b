# Sourced by the scripts (`. "$(dirname "$0")/lib.sh"`): the repository's top, the one rule
# for the number of parallel jobs, and the host build.

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Every build and test run of the scripts runs this many jobs at once: TEVROLIN_JOBS where it
# is set, otherwise one per core.
jobs=${TEVROLIN_JOBS:-$(nproc)}

# The host build, build/ (RelWithDebInfo, warnings as errors): the normal build of the suite,
# and the data directory and tools that the other builds take from it. The arguments go to
# `cmake --build`, e.g. `host_build --target data`; without any, everything is built.
host_build() {
    cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEVROLIN_WERROR=ON >/dev/null
    cmake --build "$top/build" -j "$jobs" "$@"
}
