/*
 * Turns a cause or an errno value into the message that what() returns, while the exception keeps
 * the value itself for callers that decide by it.
 */
#include "platform/archive/archive_exception.h"

#include <cstring>
#include <string>

namespace plat {
namespace {

const char* CauseText(ArchiveCause cause) {
  switch (cause) {
    case ArchiveCause::none: return "no error";
    case ArchiveCause::generic: return "archive error";
    case ArchiveCause::readOnly: return "archive is loading: cannot write";
    case ArchiveCause::endOfFile: return "unexpected end of data";
    case ArchiveCause::writeOnly: return "archive is storing: cannot read";
    case ArchiveCause::badIndex: return "bad object or class index";
    case ArchiveCause::badClass: return "unknown or unexpected class";
    case ArchiveCause::badSchema: return "unsupported schema";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "archive error";
}

}  // namespace

ArchiveException::ArchiveException(ArchiveCause cause) : std::runtime_error(CauseText(cause)), cause_(cause) {}

// The base is initialized before the members, so the message reads fileName before the move
// empties it.
FileException::FileException(int error, std::filesystem::path fileName)
    : std::runtime_error(fileName.string() + ": " + std::strerror(error)),
      error_(error),
      fileName_(std::move(fileName)) {}

}  // namespace plat
