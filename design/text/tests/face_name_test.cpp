// Copying a face name into the 32-character face buffer of a font description.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "design/text/face_name.h"

namespace {

TEST(CopyFaceName, KeepsUpTo31CharactersAndEmptiesTheBufferForLongerNames) {
  struct Case {
    std::u16string name;
    bool copied;
  } cases[] = {{u"", true},
               {u"Liberation Sans", true},
               {std::u16string(30, u'A'), true},
               {std::u16string(31, u'B'), true},
               {std::u16string(32, u'C'), false},
               {std::u16string(200, u'D'), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    // A guard after the buffer shows that nothing is written past its 32 characters.
    char16_t buffer[kFaceBufferLength + 1];
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    char16_t* result = CopyFaceName(buffer, c.name.c_str());
    EXPECT_EQ(buffer[kFaceBufferLength], u'x');
    if (c.copied) {
      EXPECT_EQ(result, buffer);
      EXPECT_EQ(std::u16string(buffer), c.name);
    } else {
      EXPECT_EQ(result, nullptr);
      EXPECT_EQ(buffer[0], u'\0') << "a name too long leaves the face empty";
      EXPECT_EQ(buffer[1], u'x') << "and writes nothing else";
    }
  }
  char16_t buffer[kFaceBufferLength] = u"Old";
  EXPECT_EQ(CopyFaceName(buffer, nullptr), nullptr);
  EXPECT_EQ(buffer[0], u'\0');
  EXPECT_EQ(CopyFaceName(nullptr, u"Arial"), nullptr);
}

}  // namespace
