#include "platform/base/row_parts.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace plat {

int WorkParts(std::size_t units, std::size_t minUnitsPerPart, int maxParts) {
  const std::size_t wanted = std::max<std::size_t>(1, units / std::max<std::size_t>(minUnitsPerPart, 1));
  if (wanted == 1 || maxParts <= 1) return 1;
  // Asked once: the count is read from the system's files each time, and small blits and fills
  // come here by the thousand a paint.
  static const int processors = int(std::max(1u, std::thread::hardware_concurrency()));
  return int(std::min<std::size_t>(wanted, std::size_t(std::max(1, std::min(maxParts, processors)))));
}

void ForEachRowPart(int rows, int parts, int align, const std::function<void(int part, int first, int count)>& fn) {
  if (rows <= 0) return;
  align = std::max(align, 1);
  parts = std::clamp(parts, 1, (rows + align - 1) / align);
  // Ranges of whole `align` blocks, the first parts taking one block more when they do not share out evenly.
  const int blocks = (rows + align - 1) / align;
  auto first = [&](int part) { return std::min(rows, align * (part * (blocks / parts) + std::min(part, blocks % parts))); };
  // What a part on another thread throws is thrown here once all parts are done.
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(parts));
  {
    std::vector<std::jthread> threads;
    threads.reserve(std::size_t(parts - 1));
    for (int part = 1; part < parts; ++part) {
      const int from = first(part), count = first(part + 1) - from;
      auto run = [&fn, &failures, part, from, count] {
        try {
          fn(part, from, count);
        } catch (...) {
          failures[std::size_t(part)] = std::current_exception();
        }
      };
      try {
        threads.emplace_back(run);
      } catch (const std::exception&) {  // no thread to be had: the part runs here
        run();
      }
    }
    fn(0, 0, first(1));
  }  // the threads are joined here, also when part 0 throws
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace plat
