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
    host_configure -DTEVROLIN_WERROR=ON >/dev/null
    cmake --build "$top/build" -j "$jobs" "$@"
}

# The same build configured alone, as the commands for players use it (they leave the
# warnings setting as it is, so that a newer compiler's new warning does not stop the game);
# the arguments go to cmake.
host_configure() {
    cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# A line of the counts that scripts/test prints per platform at its end: printed here, and kept
# in the file TEVROLIN_COUNTS names when scripts/test runs the stage.
note_counts() {
    echo "$1"
    if [[ -n "${TEVROLIN_COUNTS:-}" ]]; then
        echo "$1" >>"$TEVROLIN_COUNTS"
    fi
}

# Reads GoogleTest's output and prints each skipped case with its reason (the line after
# "Skipped"), then one line: how many cases ran and how many were skipped, and where.
# In CTest's JUnit results (a case a <testcase>, skipped when "notrun") and in the output of
# whole test programs (each case between "[ RUN      ]" and its ending line) alike.
count_cases() {
    local label=$1 output
    shift
    output=$(tr -d '\r' <"${1:-/dev/stdin}" | awk -v label="$label" '
        function unescape(s) {
            gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
            gsub(/&apos;/, "'\''", s); gsub(/&amp;/, "\\&", s)
            return s
        }
        function finish() {
            if (name == "") return
            if (state == "skipped") {
                skipped++
                print "   skipped: " name ": " (reason == "" ? "(no reason given)" : reason)
            } else if (state == "failed") failed++
            else if (state == "ran") ran++
            name = ""
        }
        /<testcase / {
            xml = 1
            finish()
            match($0, /name="[^"]*"/)
            name = unescape(substr($0, RSTART + 6, RLENGTH - 7))
            sub(/  # GetParam\(\).*/, "", name)
            state = $0 ~ /status="notrun"/ ? "skipped" : $0 ~ /status="fail"/ ? "failed" : "ran"
            reason = ""; next
        }
        /<\/testcase>/ { finish(); next }
        !xml && /^\[ RUN      \] / { finish(); name = $4; state = "running"; reason = ""; next }
        !xml && /^\[       OK \] / && state == "running" { state = "ran"; finish(); next }
        !xml && /^\[  FAILED  \] [^ ]+ \(/ && state == "running" { state = "failed"; finish(); next }
        !xml && /^\[  SKIPPED \] [^ ]+ \(/ && state == "running" { state = "skipped"; finish(); next }
        want { reason = unescape($0); want = 0; next }
        /: Skipped$/ && reason == "" { want = 1 }
        END {
            finish()
            printf "%s: %d cases ran, %d skipped%s\n", label, ran + failed, skipped,
                failed ? " (" failed " of them failed)" : ""
        }')
    if [[ "$output" == *$'\n'* ]]; then
        printf '%s\n' "${output%$'\n'*}"
    fi
    note_counts "${output##*$'\n'}"
}

# CTest over a build directory, then its counts under the label: `run_ctest LABEL BUILD
# [ctest arguments]`; the exit status is CTest's.
run_ctest() {
    local label=$1 build
    build=$(cd "$2" && pwd)
    shift 2
    local results="$build/ctest-results.xml" status=0
    rm -f "$results"
    ctest --test-dir "$build" --output-on-failure -j "$jobs" --output-junit "$results" "$@" ||
        status=$?
    if [[ -f "$results" ]]; then
        count_cases "$label" "$results"
    fi
    return "$status"
}
