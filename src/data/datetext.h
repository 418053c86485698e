// Dates and moments in the program's date form, as the period writes its
// dates (period.cpp holds them with the period's calendar).
#pragma once
#include <cstdint>

#include "data/text.h"

// Year, month and day in decimal without leading zeros, joined by "-".
AnsiString YmdText(int y, int m, int d);

// A moment of the system clock (seconds since 1970) in local time: the date
// as `YmdText` writes it, then the time as h:mm:ss.
AnsiString MomentText(int64_t unixSeconds);
