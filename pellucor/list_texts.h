// What the task list shows of a task: the column texts, the kind words and the order of
// the rows. Platform-free; the texts by number come through a lookup.
#pragma once

#include "records/task_main_packet.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pell {

struct ListWords {
    std::function<std::string(int32_t number)> message;  // a text by message number
    std::function<std::string(int month)> monthName;     // 1..12
};

// The display text of a stored word ("Message", "disabled", "at loading", ...); "" for
// a word the table does not know.
std::string NewModeText(std::string_view word, const ListWords& words);

// The kind's stored word and its image in the list; "" and -1 for an unknown kind.
const char* KindWord(int32_t kind);
int KindImage(int32_t kind);

std::string PeriodicityText(const rec::TaskMainPacket& main);
std::string BeginDateText(const rec::TaskMainPacket& main, const ListWords& words);
std::string FinishDateText(const rec::TaskMainPacket& main, const ListWords& words);
std::string TimeText(const rec::TaskMainPacket& main, const ListWords& words);
std::string ClockText(int hour, int minute, int second);  // HH:MM:SS
std::string LastLogText(const rec::TaskMainPacket& main, const std::string& lastLog);

// What the order needs of a row.
struct SortRow {
    int32_t kind = 0;
    int32_t startDay = 0, startMonth = 0, startYear = 0;
    std::string name;
};
// Row indexes in display order for the sort key "Type", "Date" or "Name".
std::vector<std::size_t> DisplayOrder(const std::vector<SortRow>& rows, std::string_view sortKey);

// The task name of a list caption "3. Backup": the text after the first ". ".
std::string ReturnName(std::string_view caption);

// The drive box text of the ticked drives, in list order: "C:\; D:\; ".
std::string DrivesText(const std::vector<char>& letters);

// The clock of the status bar: "Sunday, 5 of January 2003, 09:07".
std::string StatusClockText(const std::string& dayName, int day, const std::string& ofWord,
                            const std::string& monthName, int year, int hour, int minute);

}  // namespace pell
