#!/bin/sh
# Runs a fuzz target for a bounded number of runs over a copy of its seed corpus, so the committed
# seeds are never rewritten. The seed "new" takes TAVIK_FUZZ_SEED, else a random one, and prints it
# so that a failure can be repeated.
# usage: run_fuzzer.sh <target> <corpus> <work folder> <runs> <seed|new>
set -eu
target=$1 corpus=$2 work=$3 runs=$4 seed=$5
if [ "$seed" = new ]; then
  seed=${TAVIK_FUZZ_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
  # libFuzzer takes 0 as "pick one" and would not say which.
  [ "$seed" -ne 0 ] || seed=1
  echo "fuzz seed $seed: TAVIK_FUZZ_SEED=$seed ctest -R '^$(basename "$target")_new_seed\$' repeats this run"
fi
rm -rf "$work"
cp -r "$corpus" "$work"
exec "$target" -runs="$runs" -seed="$seed" -max_len=65536 "$work"
