#pragma once
// The string-table messages the table shows when it refuses an edit.

inline constexpr unsigned IDS_CANNOT_DISPLAY = 34161;       // "The input value cannot be displayed"
inline constexpr unsigned IDS_GRID_DOES_NOT_FIT = 34184;    // the properties dialog's size test
inline constexpr unsigned IDS_MAX_ROWS = 34185;
inline constexpr unsigned IDS_MAX_COLUMNS = 34186;
inline constexpr unsigned IDS_TABLE_TOO_SMALL = 34187;
inline constexpr unsigned IDS_DELETE_ALL = 34188;
inline constexpr unsigned IDS_CANNOT_FIND_FONT = 34005;
inline constexpr unsigned IDS_MERGE_TOO_LONG = 43342;
