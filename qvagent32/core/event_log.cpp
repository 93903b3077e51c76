/*
 * Maps the agent's log numbers to English texts and categories, formats a log line and a task's
 * status text with the current date and time, and decides from EventLogOptions whether a line is
 * stored and whether it notifies anyone. Numbers 1001 to 1005 count as warnings, 2001 to 2007 as
 * info and every other number, including 0 and unknown ones, as errors. EventLog holds the
 * formatted lines in memory with a fixed cap.
 */
#include "core/event_log.h"

#include "core/date_texts.h"

namespace agent {

const char kStartedStatus[] = "Started";

// Only texts 1002 and 2003 take a name from kinds. Any number without a case, such as 0 or 20,
// gives an empty text.
std::string LogMessageText(int32_t number, const LogKindNames& kinds) {
    switch (number) {
    case 1: return "The specified file of localization is not found";
    case 2: return "Can not read a file for \"Change Wallpaper\"";
    case 3: return "The file pellucor.exe is not found. The program is stopped";
    case 4: return "It is impossible to create a folder";
    case 5: return "Can not establish connection on specified IP:";
    case 6: return "The task is not found in the list for performance ";
    case 7: return "There is no access on closing of process";
    case 8: return "The process is not found";
    case 9: return "Error at installation of a priority to process";
    case 10: return "File not found";
    case 11: return "The program WinRar is not found on the specified path";
    case 12: return "The program can not close this process";
    case 13: return "The library \"qvwire.dll\" is not found. The start Fernwhit is impossible. Search path is:";
    case 14: return "Fernwhit can not load \"RICHED32.DLL\" in the system folder. The program will be closed";
    case 15: return "Fernwhit can not create socket. The program will be closed";
    case 16: return "Fernwhit can not save parameters from inbox messages";
    case 17: return "Folder from which to save files does not exist";
    case 18: return "Network folder from which to save files does not exist";
    case 19: return "The tasks which are found are not supported in this version";
    case 21: return "Error at copying files";
    case 22:
        return "The file \"dunvcl.dll\" is not found in folders of installation of the program. The task use "
               "\"Dunvesta\" can not work.";
    case 23: return "Error at reading a task";
    case 24:
        return "The file \"tarnel.dll\" is not found in folders of installation of the program. The task use "
               "\"Backup copies\" can not work.";
    case 25: return "The message is not delivered: Fernwhit is not running";
    case 26: return "The message is not delivered: too many messages wait for Fernwhit";
    case 27: return "The message is not delivered: the agent was closed";
    case 1001: return "The task is added in turn";
    case 1002: return "The " + kinds.Cleaner + " already works";
    case 1003: return "The utility \"Turn Off Computer\" already works";
    case 1004: return "The program is already started";
    case 1005:
        return "The error at performance of additional parameters of a task (\"After Execute\") - task is "
               "impossible to remove or to move";
    case 2001: return "The task is executed -";
    case 2002: return "The program is automatically closed";
    case 2003: return kinds.Backup + " packs files with WinRAR";
    case 2004: return "The priority to process is established";
    case 2005: return "The task is finished -";
    case 2006: return "The performance of a task is interrupted";
    case 2007: return "Wrong parameters in a task";
    default: return "";
    }
}

// Ranges must match the warning and info cases of LogMessageText. 1003 gives Warning, 2006 Info,
// and 20 or 0 fall through to Error.
LogCategory CategoryOf(int32_t number) {
    if (number >= 1001 && number <= 1005) return LogCategory::Warning;
    if (number >= 2001 && number <= 2007) return LogCategory::Info;
    return LogCategory::Error;
}

std::string StatusText(int32_t number, std::string_view numberText, std::string_view extra, const ClockTime& now) {
    // For 2001 the fixed "Started" replaces both the number text and the extra. For any other
    // number the two are joined with no blank between.
    std::string text = number == log_number::kTaskStarted ? std::string(kStartedStatus)
                                                          : std::string(numberText) + std::string(extra);
    return text + " " + DateText(now) + " " + TimeText(now);
}

std::string LogLine(std::string_view section, std::string_view numberText, std::string_view extra,
                    const ClockTime& now) {
    std::string line = "[";
    line += section;
    line += "] [" + DateText(now) + "] [" + TimeText(now) + "] [";
    line += numberText;
    line += " ";
    line += extra;
    // Ends with a lone carriage return and no line feed.
    line += "] \r";
    return line;
}

bool LineIsStored(int32_t number, const EventLogOptions& options) {
    // Only 2001 depends on the option; every other number is always stored.
    return number != log_number::kTaskStarted || options.LogNormalStarts;
}

bool LineNotifies(int32_t number, const EventLogOptions& options) {
    // A line that is not stored never notifies, whatever the filter says.
    if (!LineIsStored(number, options)) return false;
    if (!options.FilterOn) return true;
    switch (CategoryOf(number)) {
    case LogCategory::Error: return !options.FilterErrors;
    case LogCategory::Warning: return !options.FilterWarnings;
    case LogCategory::Info: return !options.FilterInfo;
    }
    // Reached only by a category value outside the three enumerators.
    return true;
}

void EventLog::Add(std::string line) {
    // The test is <= rather than <, so the vector grows to 1001 lines. After that, each new line
    // overwrites the last slot. The 1002nd line replaces the 1001st, while the first 1000 stay
    // untouched.
    if (lines_.size() <= kKeptLines) {
        lines_.push_back(std::move(line));
    } else {
        lines_.back() = std::move(line);
    }
}

}  // namespace agent
