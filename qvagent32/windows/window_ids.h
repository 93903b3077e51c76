// Control ids of the agent's small windows, and the registry keys of their placement.
#pragma once

namespace agent::ui::ids {

// Request window.
constexpr int kRequestOk = 6001;
// Each window's ids take their own block of a hundred, 6001 onward here and 6101 onward for the
// alarm, so the ids of different windows stay apart.
constexpr int kRequestCancel = 6002;
constexpr int kRequestRemind = 6003;
constexpr int kRequestMinutes = 6004;

// Alarm window.
constexpr int kAlarmInterrupt = 6101;
constexpr int kAlarmNow = 6102;

// Report window.
constexpr int kReportList = 6201;
constexpr int kReportClose = 6202;
constexpr int kReportClear = 6203;
constexpr int kReportOptions = 6204;
constexpr int kReportGroup = 6205;

// Message viewer.
constexpr int kViewerGroup = 6301;
constexpr int kViewerTitle = 6302;
constexpr int kViewerText = 6303;
constexpr int kViewerCounter = 6304;
constexpr int kViewerPrevious = 6305;
constexpr int kViewerNext = 6306;
constexpr int kViewerSave = 6307;
constexpr int kViewerClose = 6308;
constexpr int kViewerDelete = 6309;
constexpr int kViewerDisable = 6310;

// Turn-off tools.
constexpr int kToolsYes = 6401;
constexpr int kToolsNo = 6402;
constexpr int kToolsLater = 6403;
constexpr int kToolsLaterMode = 6404;
constexpr int kToolsMinutes = 6405;
constexpr int kToolsShowNext = 6406;
constexpr int kToolsForce = 6407;

// Remind window.
constexpr int kRemindLineRadio = 6501;
constexpr int kRemindLine = 6502;
constexpr int kRemindTaskRadio = 6503;
constexpr int kRemindTask = 6504;
constexpr int kRemindFileRadio = 6505;
constexpr int kRemindFile = 6506;
constexpr int kRemindBrowse = 6507;
constexpr int kRemindLaterRadio = 6508;
constexpr int kRemindLaterHours = 6509;
constexpr int kRemindLaterMinutes = 6510;
constexpr int kRemindAtRadio = 6511;
constexpr int kRemindAtHour = 6512;
constexpr int kRemindAtMinute = 6513;
constexpr int kRemindOk = 6514;
constexpr int kRemindCancel = 6515;

}  // namespace agent::ui::ids

namespace agent::ui::keys {
// Paths under HKEY_CURRENT_USER. When RegKey reopens a key itself, it drops the leading backslash.
// Each window keeps its placement and extra values by name under its own key.
constexpr const char* kReport = "\\Software\\Corvel Corporation\\Bellomiron\\Agent\\Report";
constexpr const char* kViewer = "\\Software\\Corvel Corporation\\Bellomiron\\Agent\\Viewer";
// Holds the tools window's "[left]", "[top]", "[seltime]" and "[force]".
constexpr const char* kTools = "\\Software\\Corvel Corporation\\Bellomiron\\Agent\\Tools";
constexpr const char* kRemind = "\\Software\\Corvel Corporation\\Bellomiron\\Agent\\Remind";
}  // namespace agent::ui::keys
