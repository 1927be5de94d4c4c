#!/usr/bin/env bash
# Every script of scripts/ answers --help with a usage line, and refuses arguments it does not take, at once:
# before any set-up or build. The build tools on PATH are stand-ins that note being run.
# Usage: answers-without-building.sh SOURCE_DIR
set -uo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in cmake ctest ninja apt-get sudo dpkg-query c++ g++ clang++; do
    printf '#!/bin/sh\necho "%s $*" >> "%s/ran"\nexit 97\n' "$tool" "$work" >"$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done
export PATH="$work/bin:/usr/bin:/bin"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run SCRIPT STATUS ARGS...: the script ends with STATUS and runs no build tool.
run() {
    local script="$1" status="$2"
    shift 2
    rm -f "$work/ran"
    "$source_dir/scripts/$script" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$status" ] || fail "scripts/$script $* ended with $got, not $status: $(cat "$work/err")"
    [ ! -e "$work/ran" ] || fail "scripts/$script $* ran $(cat "$work/ran")"
}

for path in "$source_dir"/scripts/*; do
    script="$(basename "$path")"
    for help in --help -h; do
        run "$script" 0 "$help"
        head -n 1 "$work/out" | grep -q "^Usage: scripts/$script" ||
            fail "scripts/$script $help printed no usage line first: $(head -n 1 "$work/out")"
    done
done

# Arguments a script does not take: refused with its usage on the error output.
while IFS='|' read -r script args; do
    # shellcheck disable=SC2086
    run "$script" 2 $args
    grep -q "^Usage: scripts/$script" "$work/err" || fail "scripts/$script $args did not show its usage"
done <<'CASES'
consumer|--prefix /opt
fuzz|0
fuzz|soon
fuzz|5 6
setup|now
test|dev extra
test|nightly
pictures|big
pictures|640x360 720p
CASES

exit $((failures > 0))
