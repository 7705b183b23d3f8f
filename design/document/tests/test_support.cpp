#include "design/document/tests/test_frames.h"

namespace doc_test {

std::vector<std::string>& DrawLog() {
  static std::vector<std::string> log;
  return log;
}

int& Live() {
  static int live = 0;
  return live;
}

int& Clones() {
  static int clones = 0;
  return clones;
}

}  // namespace doc_test
