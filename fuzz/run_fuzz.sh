#!/usr/bin/env bash
# Runs one fuzz target on its seed corpus (fuzz/corpus/<name>), with its dictionary if it has one.
#   bash fuzz/run_fuzz.sh <build>/fuzz/fuzz_<name> [libFuzzer options...]
# The tests run each target for a fixed number of inputs (-runs=N, same seed each time). For a
# longer run give a time and a folder to keep what it finds:
#   FUZZ_WORK=/tmp/fuzz-minutes bash fuzz/run_fuzz.sh build/fuzz/fuzz_minutes -max_total_time=600
# New interesting inputs and any crashing input go to $FUZZ_WORK (a temporary folder, removed
# afterwards, when it is not set); the seed corpus in the repository is never written.
set -euo pipefail
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 <fuzz target> [libFuzzer options...]" >&2
  exit 2
fi
fuzzer=$(readlink -f "$1")
shift
name=$(basename "$fuzzer")
name=${name#fuzz_}
here=$(cd "$(dirname "$0")" && pwd)
seeds="$here/corpus/$name"
[ -d "$seeds" ] || { echo "no seed corpus at $seeds" >&2; exit 2; }

if [ -n "${FUZZ_WORK:-}" ]; then
  work=$FUZZ_WORK
  mkdir -p "$work"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-$name.XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
# Inputs up to 4 KB; the requests' target needs room for a head over the server's 8 KB limit.
max_len=4096
[ "$name" = remote_request ] && max_len=16384
options=(-seed=1 -max_len=$max_len -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$work/")
# A target's dictionary is <name>.dict, or that of its family (private_profile_read ->
# private_profile.dict).
for dict in "$here/$name.dict" "$here/${name%_*}.dict"; do
  if [ -f "$dict" ]; then
    options+=(-dict="$dict")
    break
  fi
done

# Opening a code page converter allocates a large block; with the default quarantine every
# one of them is fresh memory, which makes the settings targets ten times slower.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16}"

status=0
"$fuzzer" "${options[@]}" "$@" "$work" "$seeds" 2>"$work/log" || status=$?
# The summary, and on a failure everything needed to reproduce it.
if [ "$status" -ne 0 ]; then
  tail -n 60 "$work/log"
  for crash in "$work"/crash-* "$work"/timeout-* "$work"/leak-* "$work"/oom-*; do
    [ -e "$crash" ] || continue
    echo "failing input ($crash), base64:"
    base64 -w0 "$crash"
    echo
  done
else
  grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added|#[0-9]+ +DONE)' "$work/log" || true
fi
exit "$status"
