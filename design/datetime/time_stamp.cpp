// A stamp's own fields, their record, and the text of its moment.

#include "design/datetime/time_stamp.h"

#include <algorithm>

#include "design/datetime/date_time_format.h"
#include "design/shell/tavik_app.h"
#include "platform/archive/archive.h"

// The array fixes the order of the numbers in the record for both storing and loading; reordering
// or inserting an entry would misread existing files.
void TimeStampFields::Serialize(plat::Archive& ar, int versionCode) {
  std::int32_t* numbers[] = {&m_nDateFormat, &m_nTimeFormat, &m_nStampAlign, &m_nDateSource, &m_nOffsetUnit,
                             &m_nOffsetTimeUnit, &m_nOffset, &m_nOffsetTime, &m_nYear, &m_nMonth,
                             &m_nDay, &m_nHour, &m_nMinute};
  if (ar.IsStoring()) {
    for (const std::int32_t* n : numbers) ar << *n;
    ar << std::u16string_view(m_strDateLayout) << std::u16string_view(m_strTimeLayout);
    ar << std::uint8_t(m_bInsertSpace ? 1 : 0);
    return;
  }
  for (std::int32_t* n : numbers) ar >> *n;
  ar >> m_strDateLayout >> m_strTimeLayout;
  // Older records end before this byte, so reading it would consume data that belongs to whatever
  // follows.
  if (versionCode >= 102) {
    std::uint8_t space = 0;
    ar >> space;
    m_bInsertSpace = space != 0;
  }
}

// Entry 1 is the first real format, after the list's leading entry, so the list must hold at least
// two entries.
int FirstOfferedDateFormat() { return OfferedDateFormats(theApp().m_modelInfo.GetMD13())[1]; }

// The search includes the leading entry, so a stamp holding that value keeps it; only a number
// missing from the list is replaced by entry 1.
void ReplaceUnofferedFormats(TimeStampFields& stamp) {
  const std::vector<int> dates = OfferedDateFormats(theApp().m_modelInfo.GetMD13());
  const std::vector<int> times = OfferedTimeFormats(theApp().m_modelInfo.GetMD14());
  if (std::find(dates.begin(), dates.end(), stamp.m_nDateFormat) == dates.end()) stamp.m_nDateFormat = dates[1];
  if (std::find(times.begin(), times.end(), stamp.m_nTimeFormat) == times.end()) stamp.m_nTimeFormat = times[1];
}

// A chosen moment gets 0 seconds. Its parts start at -1, which gives an invalid moment until they
// are set.
Moment StampMoment(const TimeStampFields& stamp) {
  switch (stamp.m_nDateSource) {
    case kStampSourcePrinting: return CurrentMoment();
    case kStampSourceSelected:
      return Moment::FromParts(stamp.m_nYear, stamp.m_nMonth, stamp.m_nDay, stamp.m_nHour, stamp.m_nMinute, 0);
    case kStampSourceFuture:
      return CalcOffsetDate(stamp.m_nOffset, stamp.m_nOffsetUnit, stamp.m_nOffsetTime, stamp.m_nOffsetTimeUnit == 1);
    default: return Moment();
  }
}

// "20240131" and "0930" give "20240131 0930" with the blank; if either is empty, no stray blank is
// left at the edge.
std::u16string JoinStampText(const std::u16string& date, const std::u16string& time, bool insertSpace) {
  return date + (insertSpace && !date.empty() && !time.empty() ? u" " : u"") + time;
}

// Both parts are formatted from one moment, so date and time cannot fall on different sides of
// midnight.
std::u16string StampText(const TimeStampFields& stamp, const Moment& moment) {
  return JoinStampText(FormatDate(moment, stamp.m_nDateFormat, stamp.m_strDateLayout, false),
                       FormatTime(moment, stamp.m_nTimeFormat, stamp.m_strTimeLayout, false), stamp.m_bInsertSpace);
}

bool RefreshStampText(const TimeStampFields& stamp, std::u16string& text) {
  if (stamp.m_nDateSource < kStampSourcePrinting || stamp.m_nDateSource > kStampSourceFuture) return false;
  std::u16string fresh = StampText(stamp, StampMoment(stamp));
  // `text` is assigned only after this test, so a false result leaves the caller's text untouched.
  if (fresh.empty()) return false;
  text = std::move(fresh);
  return true;
}
