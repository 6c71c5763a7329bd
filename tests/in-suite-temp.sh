#!/bin/sh
# Runs a test program with the test run's own temporary and runtime folders, so that whatever
# it or a library it loads leaves behind (PulseAudio's client, Qt's runtime folder) is found by
# the check after the run, never in /tmp. Usage: in-suite-temp.sh TEMP RUNTIME PROGRAM [ARGS...]
temp=$1 runtime=$2
shift 2
# Test discovery lists a program's tests before the run has made the folders.
mkdir -p "$temp" "$runtime" && chmod 700 "$runtime"
TMPDIR=$temp XDG_RUNTIME_DIR=$runtime exec "$@"
