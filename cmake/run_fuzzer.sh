#!/bin/sh
# Runs a fuzz target for a bounded number of runs over a copy of its seed corpus, so the committed
# seeds are never rewritten. The seed "new" takes TAVIK_FUZZ_SEED, else a random one, and prints it
# so that a failure can be repeated. The copy and whatever the target writes to the temporary
# folder live in a folder of this run (memory-backed where the system has it), removed afterwards
# however the run ends; a crashing input is kept in the working folder, as libFuzzer writes it.
# usage: run_fuzzer.sh <target> <corpus> <runs> <seed|new>
set -eu
target=$1 corpus=$2 runs=$3 seed=$4
if [ "$seed" = new ]; then
  seed=${TAVIK_FUZZ_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
  # libFuzzer takes 0 as "pick one" and would not say which.
  [ "$seed" -ne 0 ] || seed=1
  echo "fuzz seed $seed: TAVIK_FUZZ_SEED=$seed ctest -R '^$(basename "$target")_new_seed\$' repeats this run"
fi
scratch=$(mktemp -d -p /dev/shm fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT TERM
cp -r "$corpus" "$scratch/corpus"
status=0
TMPDIR=$scratch "$target" -runs="$runs" -seed="$seed" -max_len=65536 "$scratch/corpus" || status=$?
exit $status
