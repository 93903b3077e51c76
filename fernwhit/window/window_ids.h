// Command, control and text numbers of the messenger window and its small windows.
// Platform-free: plain integers, so the rules that use them build natively too.
#pragma once

#include <cstdint>

namespace fernwhit::ids {

// ---- Menu bar items and pop-up headers ------------------------------------------------
constexpr int kMenuMain = 20;
constexpr int kMenuView = 21;
constexpr int kMenuOptions = 22;
constexpr int kMenuMode = 23;
constexpr int kMenuPhrase = 24;
constexpr int kMenuHelp = 25;
// No header takes 26, and the headers that follow run 47, 46, 48, 49, so these numbers are neither
// contiguous nor in declaration order.
constexpr int kMenuEdit = 27;
constexpr int kMenuHistories = 47;
constexpr int kMenuFontSize = 46;
constexpr int kMenuUsersOnline = 48;
constexpr int kMenuHeading = 49;
// At 349 this header sits one below kCmdTreeInfoFirst, so it and the five tree-info commands
// together fill 349..354.
constexpr int kMenuTreeInfo = 349;

// ---- Commands -------------------------------------------------------------------------
constexpr int kCmdClearOutbox = 19;
// Plain menu commands stay below 356, key commands use 1000..1024 and the history and user ranges
// start at 4900, so no command number falls into two of these groups.
constexpr int kCmdNewLine = 28;
constexpr int kCmdSend = 29;
constexpr int kCmdLoadFile = 30;
constexpr int kCmdSaveText = 31;
constexpr int kCmdQuickSave = 32;
constexpr int kCmdClearAfterSend = 33;
constexpr int kCmdShowSentMessages = 34;
constexpr int kCmdCloseAfterSend = 35;
constexpr int kCmdOnTop = 40;
constexpr int kCmdNormal = 41;
constexpr int kCmdOpenInboxFile = 44;
constexpr int kCmdClearInbox = 45;
constexpr int kCmdMessageSound = 50;
constexpr int kCmdSaveInbox = 52;
constexpr int kCmdSaveOutbox = 53;
constexpr int kCmdConfiguration = 54;
constexpr int kCmdJoinLeaveSound = 55;
constexpr int kCmdHideOwnAddress = 56;
constexpr int kCmdRestoreOnSystem = 57;
constexpr int kCmdAccept = 60;
constexpr int kCmdBusy = 61;
constexpr int kCmdBusyAnswer = 62;
constexpr int kCmdKeepWhenBusy = 63;
constexpr int kCmdAddPhrase = 70;
constexpr int kCmdAbout = 80;
constexpr int kCmdHelp = 81;
constexpr int kCmdHotKeys = 82;
constexpr int kCmdFontSmall = 90;
constexpr int kCmdFontNormal = 91;
constexpr int kCmdFontBig = 92;
constexpr int kCmdHistoryFolder = 96;
constexpr int kCmdReturnCurrentFile = 97;
// The phrase items take 100..199, both ends included, which is the 100 entries of
// kPhraseTableSize; kMaxPhrases (27) caps what the user adds well below that.
constexpr int kCmdFirstPhrase = 100;
constexpr int kCmdLastPhrase = 199;
constexpr int kCmdCopy = 301;
constexpr int kCmdCut = 302;
constexpr int kCmdDelete = 303;
constexpr int kCmdFind = 304;
constexpr int kCmdHeadingTime = 306;
constexpr int kCmdHeadingDate = 307;
constexpr int kCmdHeadingWhom = 308;
constexpr int kCmdSelectAll = 309;
constexpr int kCmdShowSystemMessages = 314;
constexpr int kCmdPaste = 315;
constexpr int kCmdUndo = 316;
constexpr int kCmdInboxToWord = 317;
constexpr int kCmdAutoAcceptChats = 318;
constexpr int kCmdRedirect = 319;
constexpr int kCmdBusyAnswersToAll = 320;
constexpr int kCmdMinimise = 321;
constexpr int kCmdCloseWindow = 322;
constexpr int kCmdExit = 323;
constexpr int kCmdUserName = 325;
constexpr int kCmdConfirmPhrases = 326;
constexpr int kCmdHomepage = 327;
constexpr int kCmdThirdPopupHead = 329;
constexpr int kCmdUserHead = 340;
constexpr int kCmdUserInfo = 341;
constexpr int kCmdBlockUser = 342;
constexpr int kCmdCheckUser = 343;
constexpr int kCmdSaveAddresses = 344;
constexpr int kCmdUnblock = 345;
constexpr int kCmdBlockedHead = 346;
constexpr int kCmdShowUsersTree = 347;
constexpr int kCmdCheckBlocked = 348;
// An item's mode is its number minus kCmdTreeInfoFirst plus one, so 352 stands for mode 3.
constexpr int kCmdTreeInfoFirst = 350;  // .. 354: TreeInfoMode 1..5
constexpr int kCmdTreeInfoLast = 354;
constexpr int kCmdShowTreeIcons = 355;
// History items take 4900..4999 inclusive, 100 numbers, ending one below kCmdUsersFirst so the two
// ranges touch without overlapping.
constexpr int kCmdHistoryFirst = 4900;
constexpr int kCmdHistoryLast = 4999;
// User items take 5000..6999 inclusive, room for 2000 entries.
constexpr int kCmdUsersFirst = 5000;
constexpr int kCmdUsersLast = 6999;

// Commands of the keyboard accelerators.
constexpr int kKeySend = 1000;
constexpr int kKeyNewLine = 1001;
constexpr int kKeyClearOutbox = 1002;
constexpr int kKeyQuickSave = 1003;
constexpr int kKeyAccept = 1004;
constexpr int kKeyBusy = 1005;
constexpr int kKeyRedirect = 1006;
constexpr int kKeyBusyAnswer = 1007;
constexpr int kKeyClearInbox = 1008;
constexpr int kKeyLoadFile = 1009;
// No key command takes 1010..1015, so the key numbers are two runs, 1000..1009 and 1016..1024, not
// one.
constexpr int kKeyFind = 1016;
constexpr int kKeyNextControl = 1017;
constexpr int kKeyMinimise = 1018;
constexpr int kKeyEscape = 1019;
// MessengerAccelerators binds Alt+1..Alt+5 to kKeyTreeInfoFirst plus 0..4, so Alt+3 gives 1022, at
// the same offset from its first number as menu command 352.
constexpr int kKeyTreeInfoFirst = 1020;  // .. 1024
constexpr int kKeyTreeInfoLast = 1024;

// ---- Child controls ---------------------------------------------------------------------
constexpr int kIdUsersTree = 10;
// The ids from 10 to 21 follow the order in which WindowLayout lists its rectangles, tree first
// and clear button last.
constexpr int kIdInbox = 11;
constexpr int kIdSendFrame = 12;
constexpr int kIdAddressLabel = 13;
constexpr int kIdAddressBox = 14;
// Counting from 15, the busy button (17) is the third of four, the same place as modeButtons[2],
// which LayoutFor puts at x = w - 99 + 48.
constexpr int kIdModeButtonFirst = 15;  // .. 18: accept, redirect, busy, configuration
constexpr int kIdOutbox = 19;
constexpr int kIdSendButton = 20;
constexpr int kIdClearButton = 21;
// This and the status bar (95) are the controls here with no rectangle in WindowLayout.
constexpr int kIdHiddenEdit = 22;
constexpr int kIdStatusBar = 95;

// Input box controls.
constexpr int kIdInputEdit = 100;
constexpr int kIdInputDefault = 101;
constexpr int kIdInputOk = 102;
constexpr int kIdInputCancel = 103;
constexpr int kIdPictureClose = 110;

// ---- Private window messages ------------------------------------------------------------
constexpr unsigned kWmUser = 0x0400;
// kWmUser equals the platform's WM_USER, the first number free for a window class's own messages,
// so the input result message is 0x0400 + 81 = 0x0451, or 1105.
constexpr unsigned kWmInputResult = kWmUser + 81;  // the input box's OK

// Input modes: the field the input box's answer goes to.
constexpr int kInputBusyAnswer = 1;
// The shown modes are 1 and 3; no mode here takes 2.
constexpr int kInputUserName = 3;

// ---- Texts by number ----------------------------------------------------------------------
namespace text {
// None of these texts is numbered 0, which CheckNewPhrase returns to mean the phrase may be added;
// it returns kPhraseTooLong through kPhraseExists for the length, emptiness, combined length and
// duplicate checks.
constexpr int32_t kPhraseTooLong = 20;
constexpr int32_t kPhraseEmpty = 21;
constexpr int32_t kPhraseAndAddressTooLong = 22;
constexpr int32_t kPhraseExists = 23;
constexpr int32_t kSendToSelf = 24;
constexpr int32_t kUserNotFound = 25;
constexpr int32_t kPhraseNotFound = 35;
constexpr int32_t kFileNotFound = 36;
constexpr int32_t kChangesNextMessage = 40;
constexpr int32_t kFinishedSearching = 41;
constexpr int32_t kRedirectMessages = 43;
constexpr int32_t kConnected = 44;
constexpr int32_t kBusy = 45;
constexpr int32_t kRedirectTo = 46;
constexpr int32_t kOutboxFileTitle = 47;
constexpr int32_t kSaveFileTitle = 48;
constexpr int32_t kSaved = 49;
constexpr int32_t kClearInboxQuestion = 50;
constexpr int32_t kFolderTitle = 51;
constexpr int32_t kSavingInboxTo = 52;
constexpr int32_t kAndOpen = 53;
constexpr int32_t kTooManyHistoryFiles = 54;
constexpr int32_t kBlockQuestion = 68;
// Texts from 1501 up form a separate block from the message texts below 100, so the two kinds
// never share a number.
constexpr int32_t kView = 1501;
constexpr int32_t kOptions = 1502;
constexpr int32_t kMode = 1503;
constexpr int32_t kPhrase = 1504;
constexpr int32_t kHelpMenu = 1505;
constexpr int32_t kSaveText = 1507;
constexpr int32_t kClearAfterSend = 1509;
constexpr int32_t kShowSentMessages = 1510;
constexpr int32_t kCloseAfterSend = 1511;
constexpr int32_t kOnTop = 1512;
constexpr int32_t kNormalPlacement = 1513;
constexpr int32_t kFontSize = 1518;
constexpr int32_t kSmall = 1519;
constexpr int32_t kNormalSize = 1520;
constexpr int32_t kBig = 1521;
constexpr int32_t kSaveInbox = 1524;
constexpr int32_t kSaveOutbox = 1525;
constexpr int32_t kAcceptMessages = 1526;
constexpr int32_t kNotAcceptMessages = 1527;
constexpr int32_t kAdd = 1528;
constexpr int32_t kHelp = 1531;
constexpr int32_t kConfiguration = 1532;
constexpr int32_t kHotKeys = 1533;
constexpr int32_t kDefault = 1534;
constexpr int32_t kEmptyMessage = 1536;
constexpr int32_t kBusyAnswerPrompt = 1537;
constexpr int32_t kEnterLine = 1538;
constexpr int32_t kMessageSound = 1539;
constexpr int32_t kKeepWhenBusy = 1540;
constexpr int32_t kJoinLeaveSound = 1541;
constexpr int32_t kTime = 1542;
constexpr int32_t kDate = 1543;
constexpr int32_t kWhom = 1544;
constexpr int32_t kHideOwnAddress = 1545;
constexpr int32_t kRestoreOnSystem = 1546;
constexpr int32_t kShowSystemMessages = 1548;
constexpr int32_t kAutoAcceptChats = 1550;
constexpr int32_t kBusyAnswersToAll = 1551;
constexpr int32_t kMain = 1552;
constexpr int32_t kEdit = 1553;
constexpr int32_t kInboxToWord = 1555;
constexpr int32_t kHistories = 1559;
constexpr int32_t kHeading = 1560;
constexpr int32_t kUsersOnline = 1561;
constexpr int32_t kSetHistoryFolder = 1566;
constexpr int32_t kReturnCurrentFileMenu = 1567;
constexpr int32_t kUserNameTitle = 1569;
constexpr int32_t kUserNamePrompt = 1570;
constexpr int32_t kReturnCurrentFile = 1572;
constexpr int32_t kCloseAndDisconnect = 1574;
constexpr int32_t kEnterUserName = 1577;
constexpr int32_t kConfirmPhrases = 1578;
constexpr int32_t kSendPhraseQuestion = 1579;
constexpr int32_t kToUser = 1580;
constexpr int32_t kHomepage = 1581;
constexpr int32_t kSaveAddresses = 1599;
constexpr int32_t kSendTo = 1600;
constexpr int32_t kSendMessage = 1650;
constexpr int32_t kUserInfo = 1703;
constexpr int32_t kBlockUser = 1704;
constexpr int32_t kCheckUp = 1705;
constexpr int32_t kUnblock = 1706;
constexpr int32_t kShowUsersTree = 1707;
constexpr int32_t kTreeInfo = 1708;
constexpr int32_t kShowTreeIcons = 1714;
// CheckNewPhrase returns this first, for an empty address, before it looks at the text at all.
constexpr int32_t kFillAddress = 1757;
// Returned once the menu already holds kMaxPhrases (27) captions, even when the new phrase would
// be valid.
constexpr int32_t kTooManyPhrases = 1759;
constexpr int32_t kHotKeysTitle = 1761;
// The button captions stand apart at 2006 and 2007, above every other text number here.
constexpr int32_t kCancel = 2006;
constexpr int32_t kOk = 2007;
}  // namespace text

}  // namespace fernwhit::ids
