#pragma once
// What a date/time stamp adds to its text box: the formats, the source of its moment, the chosen
// moment and the future offset, the lot-number layouts; their part of the stamp's record; and the
// text the stamp prints for a moment.

#include <cstdint>
#include <string>

#include "design/datetime/moment.h"

namespace plat {
class Archive;
}

// Sources of a stamp's moment.
constexpr int kStampSourcePrinting = 0, kStampSourceSelected = 1, kStampSourceFuture = 2;

struct TimeStampFields {
  std::int32_t m_nDateFormat = 0;  // the stamp sets the model's first offered format
  std::int32_t m_nTimeFormat = 0;
  std::int32_t m_nStampAlign = 3;  // 0 left, 1 centre, 2 right, 3 align with border
  std::int32_t m_nDateSource = kStampSourceSelected;
  std::int32_t m_nOffsetUnit = 2;  // days
  std::int32_t m_nOffsetTimeUnit = 0;  // hours
  std::int32_t m_nOffset = 0;
  std::int32_t m_nOffsetTime = 0;
  // The chosen moment; -1 while not set.
  std::int32_t m_nYear = -1, m_nMonth = -1, m_nDay = -1, m_nHour = -1, m_nMinute = -1;
  bool m_bInsertSpace = false;
  std::u16string m_strDateLayout = u"yyyymmdd";
  std::u16string m_strTimeLayout = u"hhff";

  // The stamp's part of its record, after the text box's. Loading reads the blank flag only from
  // files of version code 102 on; older files leave it off.
  void Serialize(plat::Archive& ar, int versionCode);

  friend bool operator==(const TimeStampFields&, const TimeStampFields&) = default;
};

// The installed model's first offered date format: the default of new stamps.
int FirstOfferedDateFormat();
// A date or time format the installed model does not offer becomes its first offered one, as
// stamps are loaded and edited.
void ReplaceUnofferedFormats(TimeStampFields& stamp);

// The moment a source stands for: now, the chosen moment (invalid while its parts are not a
// date), or now moved by the future offset. Other sources have none (an invalid moment).
Moment StampMoment(const TimeStampFields& stamp);

// The date text, a blank when asked for and both parts print, then the time text.
std::u16string JoinStampText(const std::u16string& date, const std::u16string& time, bool insertSpace);
std::u16string StampText(const TimeStampFields& stamp, const Moment& moment);

// The refresh of drawing, printing and loading: the text of the stamp's moment replaces `text`
// unless it is empty (a stamp without formats keeps its text and its count). False when nothing
// was refreshed: the source is none of the three, or the text came out empty.
bool RefreshStampText(const TimeStampFields& stamp, std::u16string& text);
