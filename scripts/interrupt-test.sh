#!/usr/bin/env bash
# Interrupts `pictoria-cli export` at random moments and checks that nothing is lost,
# damaged or left behind. Ctrl+C (SIGINT to the whole process group, as a terminal sends
# it) and SIGTERM (to the main process alone, as `kill` sends it) must leave no working
# file beside the objects and no scratch folder in the temporary folder; after a SIGKILL,
# which no process can clean up after, the next export into the same folder must clear
# what was left. Every object in the output folder must be whole at every moment: the
# existing one or a new one, byte for byte the reference apart from its 4-byte identifier.
# Usage: scripts/interrupt-test.sh [BUILD_DIR [RUNS [KILL_RUNS]]]   (defaults: build 50 20)
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-50}
kill_runs=${3:-20}
cli=$(realpath "$build/program/pictoria-cli")
[ -x "$cli" ] || { echo "no $cli: build first" >&2; exit 2; }

work=$(mktemp -d /tmp/pictoria-interrupt-XXXXXX)
trap 'rm -rf "$work"' EXIT
# A private temporary folder: other exports on the machine make scratch folders too.
export TMPDIR=$work/tmp QT_QPA_PLATFORM=offscreen
mkdir -p "$TMPDIR" "$work/out" "$work/pictures"
convert-im6.q16 -size 640x480 plasma:fractal -seed 11 -quality 90 "$work/pictures/photo.jpg"
convert-im6.q16 -size 320x240 plasma:fractal -seed 12 -type TrueColor "BMP3:$work/pictures/scan.bmp"
pictures=("$work/pictures/photo.jpg" "$work/pictures/scan.bmp")
names=(photo scan)

"$cli" export --jobs 2 --out "$work/reference" "${pictures[@]}" 2>/dev/null || { echo "the reference export failed" >&2; exit 1; }
cp "$work/reference/"*.iff "$work/out/"
start=$(date +%s%N)
"$cli" export --jobs 2 --out "$work/out" "${pictures[@]}" 2>/dev/null
duration_ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "one export of two pictures: ${duration_ms} ms; killing within 0-$((duration_ms + 100)) ms"

# Whole objects only: the reference's bytes, the identifier (4 bytes) apart.
damaged() {
  local name bad=0
  for name in "${names[@]}"; do
    local object=$work/out/$name.iff
    if [ ! -f "$object" ] || [ "$(stat -c %s "$object")" != "$(stat -c %s "$work/reference/$name.iff")" ] ||
       [ "$(cmp -l "$object" "$work/reference/$name.iff" | wc -l)" -gt 4 ]; then
      echo "  damaged or lost: $object" >&2
      bad=1
    fi
  done
  return $bad
}
litter() {
  find "$work/out" -name '*.part' | wc -l
  find "$TMPDIR" -maxdepth 1 -name 'pictoria-export-*' | wc -l
}

# Runs one export in its own process group, kills it after a random delay with the signal
# given, and waits for the group to end. Prints "finished" when the export ended by itself.
run_and_kill() {
  local signal=$1 target=$2
  set -m
  "$cli" export --jobs 2 --out "$work/out" "${pictures[@]}" > /dev/null 2>&1 &
  local pid=$!
  set +m
  sleep "$(awk -v ms=$((RANDOM % (duration_ms + 100))) 'BEGIN { print ms / 1000 }')"
  local finished=1
  if kill -0 "$pid" 2> /dev/null; then
    finished=0
    if [ "$target" = group ]; then kill -s "$signal" -- "-$pid" 2> /dev/null; else kill -s "$signal" "$pid" 2> /dev/null; fi
  fi
  wait "$pid" 2> /dev/null
  # Nothing of the group may run on (a worker left behind would write later).
  for _ in $(seq 50); do pgrep -g "$pid" > /dev/null || break; sleep 0.1; done
  if pgrep -g "$pid" > /dev/null; then echo "  processes of the export still run" >&2; pkill -KILL -g "$pid"; return 1; fi
  [ $finished = 1 ] && echo finished
  return 0
}

failures=0
for signal in INT TERM; do
  interrupted=0 litter_runs=0 damaged_runs=0
  target=group; [ $signal = TERM ] && target=main
  for i in $(seq "$runs"); do
    outcome=$(run_and_kill $signal $target) || failures=$((failures + 1))
    [ "$outcome" = finished ] || interrupted=$((interrupted + 1))
    read -r parts scratch < <(litter | paste -sd' ')
    if [ "$parts" != 0 ] || [ "$scratch" != 0 ]; then
      litter_runs=$((litter_runs + 1))
      echo "  SIG$signal run $i: $parts working files, $scratch scratch folders left" >&2
      find "$work/out" -name '*.part' -delete; rm -rf "$TMPDIR"/pictoria-export-*
    fi
    damaged || damaged_runs=$((damaged_runs + 1))
  done
  echo "SIG$signal ($target): $runs runs, $interrupted interrupted, litter after $litter_runs, lost or damaged after $damaged_runs"
  failures=$((failures + litter_runs + damaged_runs))
done

killed=0 left_before=0 left_after=0 damaged_runs=0
for i in $(seq "$kill_runs"); do
  outcome=$(run_and_kill KILL group) || failures=$((failures + 1))
  [ "$outcome" = finished ] || killed=$((killed + 1))
  read -r parts scratch < <(litter | paste -sd' ')
  [ "$parts" != 0 ] || [ "$scratch" != 0 ] && left_before=$((left_before + 1))
  damaged || damaged_runs=$((damaged_runs + 1))
  # The next export into the same folder clears what the killed one left.
  "$cli" export --jobs 2 --out "$work/out" "${pictures[@]}" > /dev/null 2>&1 || { echo "  follow-up export failed" >&2; failures=$((failures + 1)); }
  read -r parts scratch < <(litter | paste -sd' ')
  if [ "$parts" != 0 ] || [ "$scratch" != 0 ]; then
    left_after=$((left_after + 1))
    echo "  SIGKILL run $i: after the next export still $parts working files, $scratch scratch folders" >&2
  fi
  damaged || damaged_runs=$((damaged_runs + 1))
done
echo "SIGKILL (group) then one more export: $kill_runs runs, $killed killed, litter after the kill $left_before, after the next export $left_after, lost or damaged $damaged_runs"
failures=$((failures + left_after + damaged_runs))

if [ $failures -ne 0 ]; then
  echo "FAILED: $failures" >&2
  exit 1
fi
echo "passed"
