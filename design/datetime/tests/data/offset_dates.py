#!/usr/bin/env python3
"""Future dates computed with Python's datetime, as a check of the stamp's date offsets.

Each input line: year month day hour minute second amount unit time_amount minutes_flag
(unit 0 years, 1 months, anything else days; the time amount is in hours, or minutes with the
flag). Each output line: the resulting "YYYY-MM-DD HH:MM:SS", or "invalid" when the date leaves
the calendar (years 100 to 9999)."""
import calendar
import sys
from datetime import datetime, timedelta


def offset(base, amount, unit, time_amount, in_minutes):
    if unit == 0:
        year = base.year + amount
        day = base.day
        if base.month == 2 and base.day == 29 and not calendar.isleap(year):
            day = 28
        if not 100 <= year <= 9999:
            return None
        result = base.replace(year=year, day=day)
    elif unit == 1:
        result = base
        if amount > 0:
            total = base.year * 12 + (base.month - 1) + amount
            year, month = divmod(total, 12)
            month += 1
            if year > 9999:
                return None
            day = min(base.day, calendar.monthrange(year, month)[1])
            result = base.replace(year=year, month=month, day=day)
    else:
        result = base + timedelta(days=amount)
    return result + (timedelta(minutes=time_amount) if in_minutes else timedelta(hours=time_amount))


for line in sys.stdin:
    y, mo, d, h, mi, s, amount, unit, t, flag = map(int, line.split())
    try:
        r = offset(datetime(y, mo, d, h, mi, s), amount, unit, t, flag == 1)
    except (OverflowError, ValueError):
        r = None
    if r is None or r.year < 100:
        print("invalid")
    else:
        print(r.strftime("%Y-%m-%d %H:%M:%S").rjust(19, "0"))
