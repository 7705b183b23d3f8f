// Copying a face name into a font description's face buffer.
#include "design/text/face_name.h"

char16_t* CopyFaceName(char16_t* face, const char16_t* name) {
  if (face == nullptr) return nullptr;
  face[0] = u'\0';
  if (name == nullptr) return nullptr;
  std::size_t length = 0;
  // The length is looked for only as far as the buffer reaches, so an unterminated name is not
  // read beyond what could fit.
  while (length < kFaceBufferLength && name[length] != u'\0') ++length;
  if (length >= kFaceBufferLength) return nullptr;
  for (std::size_t i = 0; i <= length; ++i) face[i] = name[i];
  return face;
}
