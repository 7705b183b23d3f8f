/*
 * Shows driver messages through an installed sink or, without one, the engine's message service,
 * and supplies their wording by id. The sink is shared by all threads and guarded by one lock.
 */
#include "driver/graphics/desktop_message.h"

#include <mutex>
#include <utility>

#include "platform/ddi/engine_services.h"

namespace {

// Lock and sink are made on first use, so a call during static initialisation finds them ready.
std::mutex& SinkLock() {
  static std::mutex m;
  return m;
}
DesktopMessageSink& Sink() {
  static DesktopMessageSink sink;
  return sink;
}

constexpr std::u16string_view kMemoryText =
    u"This printer could not allocate enough memory to process print. \r\nPlease close all the unnecessary "
    u"application software and execute print again.\n";

}  // namespace

void SetDesktopMessageSink(DesktopMessageSink sink) {
  std::lock_guard lock(SinkLock());
  Sink() = std::move(sink);
}

void ShowDesktopMessage(std::u16string_view caption, std::u16string_view text, std::uint32_t style) {
  // The sink is copied under the lock and called after it is released, so a sink may install
  // another without deadlock, and a slow one does not block other threads.
  DesktopMessageSink sink;
  {
    std::lock_guard lock(SinkLock());
    sink = Sink();
  }
  if (sink) {
    sink(caption, text, style);
    return;
  }
  plat::EngShowUserMessage(caption, text, style);
}

std::u16string DriverString(int id, ModelId model) {
  switch (id) {
    case 329:
      if (model == ModelId::A7)
        return u"The total print length exceeds 78.74 inch. \nOutput one copy at a time. \n"
               u"* Total print length = Sheet length x No. of print copies";
      return std::u16string(u"The total print length exceeds 2 m. \nOutput one copy at a time. \n"
                            u"* Total print length = ") +
             (model == ModelId::W4 ? u"Sheet length" : u"Outputting length") + u" x No. of print copies";
    case 432: return u"Abnormal OutMode";
    case 476:
      return u"The start points of the cut-shape are out of the printable area. \n"
             u"Set the start point within the printable area.";
    case 477:
      return u"The total of the start point and print job size exceed the printable area.  \n"
             u"Set the start point and print job size within the printable length.";
    // The caller replaces %d with its detail number; ShowMemoryError reaches these four texts as
    // 342 plus its code.
    case 343: return std::u16string(kMemoryText) + u"[E01%d]";
    case 344: return std::u16string(kMemoryText) + u"[E02%d]";
    case 345: return std::u16string(kMemoryText) + u"[E03%d]";
    case 346: return std::u16string(kMemoryText) + u"[E04%d]";
    default: return {};
  }
}
