#pragma once
// What the test monitor library (test_monitor.cpp) counts and how its one port behaves.

#include <array>
#include <cstdint>

namespace plat::testing {

struct TestMonitorState {
  // Behaviour of the port "TESTPORT".
  std::uint32_t maxTake = 0;       // most bytes one WritePort takes (0: all)
  std::uint64_t failAfter = 0;     // WritePort fails with kTimeout once this many bytes were taken (0: never)
  bool takeNothing = false;        // WritePort succeeds without taking a byte
  // What happened.
  int opens = 0;
  int closes = 0;
  int starts = 0;
  int ends = 0;
  int writes = 0;
  std::uint32_t lastJobId = 0;
  long startThread = 0;  // the thread (its kernel id) that started the last job
  long endThread = 0;    // and the one that ended it
  std::uint64_t received = 0;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a of the bytes taken in the current job
  std::array<std::uint8_t, 1 << 20> head{};        // the job's first bytes
};

using TestMonitorStateFn = TestMonitorState* (*)();
inline constexpr const char* kTestMonitorState = "GetTestMonitorState";

}  // namespace plat::testing
