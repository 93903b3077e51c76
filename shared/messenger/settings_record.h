// MessengerSettingsRecord: the messenger's options as the registry value "Settings216"
// holds them, 1692 bytes, written by the messenger and by the main program's options
// dialog. Platform-free; both builds are little-endian, so the record is its own image.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace messenger {

// Flags are one byte, 0 off and 1 on. The state codes of TreeInfoMode run 0..5.
struct MessengerSettingsRecord {
    uint8_t ClearAfterSend;
    uint8_t CloseAfterSend;
    uint8_t ShowSentMessages;
    uint8_t AutoSaveInbox;
    uint8_t AutoSaveOutbox;
    uint8_t WaitForReply;
    uint8_t JoinLeaveSound;
    uint8_t ShowSystemMessages;
    uint8_t RestoreOnSystemMessage;
    uint8_t SameColourForAll;
    uint8_t HeadingDate;
    uint8_t HeadingTime;
    uint8_t HeadingWhom;
    uint8_t HideOwnAddress;
    uint8_t PeriodicSearch;
    uint8_t AnswerPresence;
    uint8_t RefuseAllCalls;
    uint8_t NoLocalNameInList;
    uint8_t AcceptWindowOn;
    uint8_t MaxUsersOn;
    uint8_t StayOnTop;
    uint8_t BusyMode;
    uint8_t KeepMessagesWhenBusy;
    uint8_t reserved23[4];
    uint8_t AutoAcceptPrivateChats;
    uint8_t RedirectMode;
    uint8_t ShowBusyAnswersToAll;
    uint8_t MessageSound;
    uint8_t reserved31[3];
    uint8_t ConfirmPhrases;
    uint8_t SaveAddresses;
    uint8_t ShowUsersTree;
    uint8_t ShowTreeIcons;
    uint8_t reserved38[30];
    int32_t MaxUsers;
    int32_t FontSize;  // stored 10/11/12; in memory the font height -11/-13/-16
    int32_t NameColour;
    int32_t TextColour;
    int32_t HeadingColour;
    int32_t InactiveTimeout;  // seconds
    int32_t WindowHeight;
    int32_t WindowWidth;
    int32_t WindowLeft;  // negative: centred
    int32_t WindowTop;
    int32_t FontCharset;  // 0 stands for the default set 1
    char BusyAnswer[771];
    char HistoryFolder[257];
    char FontFace[100];
    char RedirectTarget[100];
    char LastAddressee[100];
    char UserName[100];
    char AcceptFrom[11];  // "HH?MM"
    char AcceptUntil[11];
    uint8_t HistoryWarningShown;
    uint8_t reserved1563[24];
    uint8_t ProtectNameInNetwork;  // the options dialog's; the messenger never reads these four
    uint8_t ProtectNameLocally;
    uint8_t CheckedUsersOnly;
    uint8_t PasswordRequestMode;
    uint8_t TreeInfoMode;
    uint8_t reserved1592[19];
    char NamePassword[40];  // kept empty: nothing checks a password, so none is stored
    char LocalPassword[41];
};

constexpr std::size_t kSettingsRecordSize = 1692;
static_assert(sizeof(MessengerSettingsRecord) == kSettingsRecordSize);
static_assert(offsetof(MessengerSettingsRecord, KeepMessagesWhenBusy) == 22);
static_assert(offsetof(MessengerSettingsRecord, AutoAcceptPrivateChats) == 27);
static_assert(offsetof(MessengerSettingsRecord, MessageSound) == 30);
static_assert(offsetof(MessengerSettingsRecord, ConfirmPhrases) == 34);
static_assert(offsetof(MessengerSettingsRecord, ShowTreeIcons) == 37);
static_assert(offsetof(MessengerSettingsRecord, MaxUsers) == 68);
static_assert(offsetof(MessengerSettingsRecord, FontSize) == 72);
static_assert(offsetof(MessengerSettingsRecord, NameColour) == 76);
static_assert(offsetof(MessengerSettingsRecord, HeadingColour) == 84);
static_assert(offsetof(MessengerSettingsRecord, InactiveTimeout) == 88);
static_assert(offsetof(MessengerSettingsRecord, WindowHeight) == 92);
static_assert(offsetof(MessengerSettingsRecord, WindowTop) == 104);
static_assert(offsetof(MessengerSettingsRecord, FontCharset) == 108);
static_assert(offsetof(MessengerSettingsRecord, BusyAnswer) == 112);
static_assert(offsetof(MessengerSettingsRecord, HistoryFolder) == 883);
static_assert(offsetof(MessengerSettingsRecord, FontFace) == 1140);
static_assert(offsetof(MessengerSettingsRecord, RedirectTarget) == 1240);
static_assert(offsetof(MessengerSettingsRecord, LastAddressee) == 1340);
static_assert(offsetof(MessengerSettingsRecord, UserName) == 1440);
static_assert(offsetof(MessengerSettingsRecord, AcceptFrom) == 1540);
static_assert(offsetof(MessengerSettingsRecord, AcceptUntil) == 1551);
static_assert(offsetof(MessengerSettingsRecord, HistoryWarningShown) == 1562);
static_assert(offsetof(MessengerSettingsRecord, ProtectNameInNetwork) == 1587);
static_assert(offsetof(MessengerSettingsRecord, TreeInfoMode) == 1591);
static_assert(offsetof(MessengerSettingsRecord, NamePassword) == 1611);
static_assert(offsetof(MessengerSettingsRecord, LocalPassword) == 1651);

using SettingsImage = std::array<uint8_t, kSettingsRecordSize>;

// Face of the message font until the user picks another.
constexpr const char kDefaultFontFace[] = "Arial";

constexpr int32_t kStatusAccepting = 0;
constexpr int32_t kStatusBusy = 10;
constexpr int32_t kStatusRedirect = 11;

// The text of a fixed field, up to its NUL and never past the field's end.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    const void* nul = std::memchr(field, '\0', N);
    const std::size_t length = nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : N;
    return std::string(field, length);
}

// Fills a fixed field: the text cut to leave room for its NUL, the rest zeroed.
template <std::size_t N>
void SetFieldText(char (&field)[N], std::string_view text) {
    std::memset(field, 0, N);
    text.copy(field, std::min(text.size(), N - 1));
}

inline MessengerSettingsRecord FirstRunSettings() {
    MessengerSettingsRecord r;
    std::memset(&r, 0, sizeof r);
    r.ClearAfterSend = 1;
    r.ShowSentMessages = 1;
    r.AutoSaveInbox = 1;
    r.WaitForReply = 1;
    r.JoinLeaveSound = 1;
    r.HeadingTime = 1;
    r.HideOwnAddress = 1;
    r.PeriodicSearch = 1;
    r.AnswerPresence = 1;
    r.NoLocalNameInList = 1;
    r.KeepMessagesWhenBusy = 1;
    r.ShowBusyAnswersToAll = 1;
    r.MessageSound = 1;
    r.SaveAddresses = 1;
    r.ShowUsersTree = 1;
    r.ShowTreeIcons = 1;
    r.FontSize = -13;
    r.NameColour = 255;
    r.TextColour = 0;
    r.HeadingColour = 4531068;
    r.InactiveTimeout = 60;
    r.WindowLeft = -1;
    r.WindowTop = -1;
    SetFieldText(r.FontFace, kDefaultFontFace);
    return r;
}

// Stored sizes 10, 11, 12 (small, normal, big) and the font heights they stand for;
// any other value passes through both ways unchanged.
inline int32_t FontHeightFromStored(int32_t stored) {
    switch (stored) {
    case 10: return -11;
    case 11: return -13;
    case 12: return -16;
    default: return stored;
    }
}

inline int32_t FontSizeToStored(int32_t height) {
    switch (height) {
    case -11: return 10;
    case -13: return 11;
    case -16: return 12;
    default: return height;
    }
}

// The two password fields are never kept: nothing checks them, so a typed password
// would only sit in the registry in the clear.
inline void ForgetPasswords(MessengerSettingsRecord& record) {
    std::memset(record.NamePassword, 0, sizeof record.NamePassword);
    std::memset(record.LocalPassword, 0, sizeof record.LocalPassword);
}

inline SettingsImage RawImage(const MessengerSettingsRecord& record) {
    SettingsImage image;
    std::memcpy(image.data(), &record, image.size());
    return image;
}

// The record as it is stored: FontSize in its stored form.
inline SettingsImage StoredImage(MessengerSettingsRecord record) {
    record.FontSize = FontSizeToStored(record.FontSize);
    ForgetPasswords(record);
    return RawImage(record);
}

// A stored value of any length: its bytes over the first-run values, so a short value
// leaves the fields it lacks at their defaults and a long one loses only its tail.
inline MessengerSettingsRecord SettingsFromStored(const uint8_t* bytes, std::size_t size) {
    MessengerSettingsRecord record = FirstRunSettings();
    if (bytes != nullptr) std::memcpy(&record, bytes, std::min(size, kSettingsRecordSize));
    record.FontSize = FontHeightFromStored(record.FontSize);
    ForgetPasswords(record);
    return record;
}

// The status a packet announces for these settings: busy wins over redirect.
inline uint8_t SenderStatusOf(const MessengerSettingsRecord& record) {
    if (record.BusyMode != 0) return kStatusBusy;
    if (record.RedirectMode != 0) return kStatusRedirect;
    return kStatusAccepting;
}

}  // namespace messenger
