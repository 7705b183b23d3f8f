#pragma once
// The processor time the calling thread has used, in seconds: what a piece of work cost, which
// other work on the machine does not stretch as it stretches the clock on the wall. A test that
// guards against work growing out of bounds (a picture taking minutes to play, a file read
// again for every line) counts in it.

#include <time.h>

namespace plat::testing {

inline double ThreadProcessorSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

}  // namespace plat::testing
