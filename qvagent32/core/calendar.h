// Local date and time as the scheduler sees it, and the day arithmetic of the due test.
#pragma once

#include <cstdint>

namespace agent {

// One local-time reading. A year below 100 means 2000 + year.
struct ClockTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

int FullYear(int year);
ClockTime WithFullYear(ClockTime time);

// Serial day number; the difference of two is the days between the dates.
int32_t DayNumber(int day, int month, int year);
inline int32_t DayNumber(const ClockTime& time) { return DayNumber(time.day, time.month, time.year); }

// The date of a day number (the inverse of DayNumber, full year).
void DateOfDayNumber(int32_t dayNumber, int& day, int& month, int& year);

// Monday 1 .. Sunday 7.
int WeekdayMon1(int32_t dayNumber);

int DaysInMonth(int month, int year);

// The date alone, comparable and usable as a day mark.
inline int64_t DateKey(int year, int month, int day) {
    return (static_cast<int64_t>(FullYear(year)) * 100 + month) * 100 + day;
}
inline int64_t DateKey(const ClockTime& time) { return DateKey(time.year, time.month, time.day); }

// Serial second and minute: comparable across dates, their differences are the time
// between two readings.
inline int64_t SecondSerial(const ClockTime& time) {
    return static_cast<int64_t>(DayNumber(time)) * 86400 + (time.hour * 60 + time.minute) * 60 + time.second;
}
inline int64_t MinuteSerial(const ClockTime& time) {
    return static_cast<int64_t>(DayNumber(time)) * 1440 + time.hour * 60 + time.minute;
}

}  // namespace agent
