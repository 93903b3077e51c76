// Control ids, menu command ids, private messages, resources and message numbers of the
// cleaner window.
#pragma once

namespace dunvcl {

// Resources.
constexpr int kIconSearching = 101;
constexpr int kIconIdle = 102;
constexpr int kIconEnded = 103;
constexpr int kIconCleaner = 105;
constexpr int kBannerBitmap = 102;

// Private messages.
constexpr unsigned kMsgTrayCallback = 0x0400 + 1;  // WM_USER + 1
constexpr unsigned kMsgSearchEnded = 0x8000 + 10;  // WM_APP + 10, wParam: end state
constexpr unsigned kMsgSearchTexts = 0x8000 + 11;  // WM_APP + 11: status or count texts wait
constexpr unsigned kSearchTextsTimer = 7;

// Menu commands.
enum Command : int {
    kCmdOpenFolder = 28,
    kCmdOpen = 31,
    kCmdEdit = 32,
    kCmdExplore = 33,
    kCmdProperties = 34,
    kCmdExit = 35,
    kCmdModeClean = 36,
    kCmdModeSearch = 37,
    kCmdSelectAll = 38,
    kCmdBackground = 39,
    kCmdStart = 40,
    kCmdStop = 41,
    kCmdExploreTemp = 45,
    kCmdExploreProgramFiles = 47,
    kCmdExploreDocuments = 48,
    kCmdAbout = 51,
    kCmdHelp = 52,
    kCmdDeleteFromDisk = 55,
    kCmdDeleteToBin = 56,
    kCmdDeleteFromList = 57,
    kCmdMoveToFolder = 58,
    kCmdMoveToBackup = 59,
    kCmdMoveToTemp = 60,
    kCmdCopyToFolder = 61,
    kCmdCopyToBackup = 62,
    kCmdCopyToTemp = 63,
    kCmdViewFile = 67,
    kCmdSelectColumns = 68,
    kCmdFindDuplicates = 72,
    kCmdShowOptions = 74,
    kCmdPopupOpen = 75,
    kCmdPopupView = 76,
    kCmdPopupEdit = 77,
    kCmdPopupSelectAll = 78,
    kCmdPopupExplore = 82,
    kCmdPopupProperties = 83,
    kCmdOpenWith = 90,
    kCmdPopupOpenWith = 91,
};

// Controls.
enum ControlId : int {
    kIdStatusBar = 95,
    kIdBanner = 200,
    kIdTab,
    kIdFrame,
    kIdResultList,
    kIdCountLabel,
    kIdStart,
    kIdStop,
    // Page "Mode".
    kIdModeGroup,
    kIdModeClean,
    kIdModeSearch,
    kIdPathGroup,
    kIdPathCombo,
    kIdPathBrowse,
    kIdSelectDrives,
    // Page "Clean".
    kIdCleanGroup,
    kIdCatTemp,
    kIdCatSetup,
    kIdCatHelp,
    kIdCatLog,
    kIdCatChkdsk,
    kIdCatZero,
    kIdMasksEdit,
    kIdMasksDefault,
    kIdMasksSave,
    // Page "File".
    kIdFileGroup,
    kIdDateOn,
    kIdDateFrom,
    kIdDateAnd,
    kIdDateTo,
    kIdDateKind,
    kIdSizeOn,
    kIdSizeCompare,
    kIdSizeEdit,
    kIdSizeUnit,
    kIdAttrOn,
    kIdAttrArchive,
    kIdAttrSystem,
    kIdAttrReadOnly,
    kIdAttrHidden,
    kIdAttrCompressed,
    kIdAttrExact,
    kIdAttrAny,
    // Page "Search".
    kIdSearchGroup,
    kIdSearchLabel,
    kIdMasksCombo,
    kIdFindTextOn,
    kIdTextCombo,
    kIdWholeWords,
    kIdMatchCase,
    // Page "Skip".
    kIdSkipGroup,
    kIdSkipList,
    kIdSkipAdd,
    kIdSkipRemove,
    kIdSkipExplore,
    kIdSkipProperties,
    kIdSkipOnlyClean,
    // Page "Advanced".
    kIdAdvancedGroup,
    kIdAfterOn,
    kIdAfterAction,
    kIdAfterTarget,
    kIdAfterBrowse,
    kIdAfterFolder,
    kIdAutoSave,
    kIdSendToOn,
    kIdSendToCombo,
    // Drive picker.
    kIdPickerGroup,
    kIdPickerList,
    kIdPickerOk,
    kIdPickerCancel = 988,
};

constexpr int kPageCount = 6;

// Message numbers.
namespace msg {
constexpr int kAfterPerformance = 1000;
constexpr int kModeClean = 1002;
constexpr int kModeSearch = 1003;
constexpr int kMenuFile = 1012;
constexpr int kFirstTab = 1048;
constexpr int kPause = 1054;
constexpr int kResume = 1055;
constexpr int kStart = 1031;
constexpr int kStartAgain = 1010;   // the Start button once a search has ended
constexpr int kStartSearch = 1011;  // menu item 40 once a search has ended
constexpr int kStop = 1032;
constexpr int kSpecifyFolder = 51;
constexpr int kOk = 2007;
constexpr int kCancel = 2006;
constexpr int kSendResultTo = 4000;
}  // namespace msg

}  // namespace dunvcl
