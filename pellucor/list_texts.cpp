/*
 * Turns a task's main packet into the task list's column texts, maps stored mode and kind words to
 * display texts and list images, and orders rows for the three sort keys. Mode words resolve
 * either through the ListWords message lookup or a fixed literal, and FinishDateText and TimeText
 * fall back on NewModeText for their "disabled" and "at loading" texts. Kind lookups index the
 * kind table by kind minus one, and only after rec::IsKnownKind accepts the kind.
 */
#include "list_texts.h"

#include "records/task_name_case.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace pell {
namespace {

// One row of the mode table: a stored word and either the message number whose text it shows or,
// with message 0, the literal text.
struct ModeWord {
    std::string_view word;
    int32_t message;       // 0: the literal below
    std::string_view literal;
};
// Several words share one text: "Save copies" and "Backup copies" both show message 1109, and both
// cleaner words show the same literal; a word not found here gives "".
constexpr ModeWord kModeWords[] = {
    {"Message", 1108, ""},           {"Save copies", 1109, ""},     {"Backup copies", 1109, ""},
    {"Clearing files", 0, "Dunvesta"}, {"HDD Cleaner", 0, "Dunvesta"}, {"Switch off computer", 1111, ""},
    {"Loading file", 1112, ""},      {"Alarm clock", 1113, ""},     {"Change wallpaper", 1114, ""},
    {"Find process", 1115, ""},      {"enabled", 5432, ""},         {"disabled", 5431, ""},
    {"Every", 5434, ""},             {"Till", 5435, ""},            {"After", 5436, ""},
    {"hour", 5437, ""},              {"all", 6025, ""},             {"Shut down", 6026, ""},
    {"Reboot", 6027, ""},            {"Stand by", 6028, ""},        {"Log off", 6029, ""},
    {"at loading", 0, "At Loading"},
};

// A kind's stored word and list image; the kind table holds the kinds in order, so kind k is read
// at index k - 1.
struct KindLook {
    const char* word;
    int image;
};
// Image 4 is not used by any kind.
constexpr KindLook kKinds[] = {
    {"Message", 0},      {"Save copies", 1}, {"Clearing files", 2},   {"Switch off computer", 3},
    {"Loading file", 5}, {"Alarm clock", 6}, {"Change wallpaper", 7}, {"Find process", 8},
};

// Zero-pads to at least two digits, e.g. 7 gives "07", while 123 stays "123" and -5 gives "-5";
// the 16-byte buffer holds any int.
std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", value);
    return text;
}

}  // namespace

// A linear scan of the mode table, where the first row whose word matches exactly, case included,
// decides.
std::string NewModeText(std::string_view word, const ListWords& words) {
    for (const ModeWord& mode : kModeWords) {
        if (mode.word != word) continue;
        return mode.message != 0 ? words.message(mode.message) : std::string(mode.literal);
    }
    return {};
}

// Both lookups index at kind - 1 and so depend on rec::IsKnownKind rejecting every kind outside
// the table's eight rows.
const char* KindWord(int32_t kind) { return rec::IsKnownKind(kind) ? kKinds[kind - 1].word : ""; }
int KindImage(int32_t kind) { return rec::IsKnownKind(kind) ? kKinds[kind - 1].image : -1; }

// EveryN matters only for date modes 1 and 2, where 0, 1 or a negative count gives the singular
// text, e.g. DateMode 2 with EveryN 3 gives "Every 3 weeks"; an unknown mode gives "".
std::string PeriodicityText(const rec::TaskMainPacket& main) {
    const int32_t n = main.EveryN;
    switch (main.DateMode) {
    case 1:
        return n < 2 ? "Every day" : "Every " + std::to_string(n) + " days";
    case 2:
        return n < 2 ? "Every week" : "Every " + std::to_string(n) + " weeks";
    case 3:
        return "Monthly";
    case 4:
        return "Annually";
    case 5:
        return "Once";
    case 6:
        return "At Startup";
    case 7:
        return "Not Auto Start";
    default:
        return {};
    }
}

// Builds the date with "of", e.g. "5 of January 2003" when monthName(1) returns "January"; the
// finish date below has no "of".
std::string BeginDateText(const rec::TaskMainPacket& main, const ListWords& words) {
    return std::to_string(main.StartDay) + " of " + words.monthName(main.StartMonth) + " " +
           std::to_string(main.StartYear);
}

// With the end date off, the column shows the text that message 5431 has for "disabled".
std::string FinishDateText(const rec::TaskMainPacket& main, const ListWords& words) {
    if (!main.EndDateOn) return NewModeText("disabled", words);
    return std::to_string(main.EndDay) + " " + words.monthName(main.EndMonth) + " " + std::to_string(main.EndYear);
}

std::string ClockText(int hour, int minute, int second) {
    return TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second);
}

// With the time on, mode 1 shows the time, mode 2 puts "After" before it and mode 3 shows a
// start-end range. With the time off, an alarm clock still shows its time, and any other kind
// shows "At Loading" for date modes up to 5 and the "disabled" text otherwise.
std::string TimeText(const rec::TaskMainPacket& main, const ListWords& words) {
    const std::string time = ClockText(main.TimeHour, main.TimeMinute, main.TimeSecond);
    const std::string endTime = ClockText(main.EndHour, main.EndMinute, main.EndSecond);
    if (main.TimeOn) {
        switch (main.TimeMode) {
        case 1:
            return time;
        case 2:
            return "After " + time;
        case 3:
            return time + "-" + endTime;
        default:
            return {};
        }
    }
    if (main.Kind == rec::KindAlarm) return time;
    return NewModeText(main.DateMode <= 5 ? "at loading" : "disabled", words);
}

// A task with no log text yet shows its scheduled time instead.
std::string LastLogText(const rec::TaskMainPacket& main, const std::string& lastLog) {
    return lastLog.empty() ? ClockText(main.TimeHour, main.TimeMinute, main.TimeSecond) : lastLog;
}

// Returns a permutation of row indexes and leaves the rows untouched; an unknown sort key leaves
// the table order.
std::vector<std::size_t> DisplayOrder(const std::vector<SortRow>& rows, std::string_view sortKey) {
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) order[i] = i;
    // Zero or one row returns here too, for every sort key.
    if (rows.size() <= 2) return order;  // two tasks keep their table order
    if (sortKey == "Type") {
        // Kinds 1 to 8 in turn, each in table order; an unknown kind goes last.
        auto rank = [&](std::size_t i) { return rec::IsKnownKind(rows[i].kind) ? rows[i].kind : 9; };
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
    } else if (sortKey == "Date") {
        // Earliest start first; among equal dates the later table entry first.
        auto key = [&](std::size_t i) {
            // Packs a date into one number that rises with the date while the month stays under 13
            // and the day under 32, e.g. 5 January 2003 gives (2003 * 13 + 1) * 32 + 5 = 833285;
            // int64_t keeps a large year from overflowing.
            return (static_cast<int64_t>(rows[i].startYear) * 13 + rows[i].startMonth) * 32 + rows[i].startDay;
        };
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            // The index tie-break makes every pair of rows strictly ordered, so the unstable
            // std::sort still gives one fixed order.
            return key(a) != key(b) ? key(a) < key(b) : a > b;
        });
    } else if (sortKey == "Name") {
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) {
                             // Rows compare by rec::TaskIndexValueName of their names, and the
                             // stable sort keeps table order among equal values.
                             return rec::TaskIndexValueName(rows[a].name) < rec::TaskIndexValueName(rows[b].name);
                         });
    }
    return order;
}

// Takes the text after the first dot and drops at most one blank, so "3. Backup" and "3.Backup"
// both give "Backup", while a caption with no dot gives "".
std::string ReturnName(std::string_view caption) {
    const std::size_t dot = caption.find('.');
    if (dot == std::string_view::npos) return {};
    std::string_view rest = caption.substr(dot + 1);
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return std::string(rest);
}

std::string DrivesText(const std::vector<char>& letters) {
    std::string text;
    // Every letter, the last one included, is followed by ":\; ", and an empty list gives "".
    for (char letter : letters) text += std::string(1, letter) + ":\\; ";
    return text;
}

std::string StatusClockText(const std::string& dayName, int day, const std::string& ofWord,
                            const std::string& monthName, int year, int hour, int minute) {
    // With no "of" word a single blank joins the day and the month, e.g. "Sunday, 5 January 2003,
    // 09:07".
    const std::string of = ofWord.empty() ? " " : " " + ofWord + " ";
    return dayName + ", " + std::to_string(day) + of + monthName + " " + std::to_string(year) + ", " +
           TwoDigits(hour) + ":" + TwoDigits(minute);
}

}  // namespace pell
