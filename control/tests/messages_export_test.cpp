// The message exports as a caller sees them: a language file loaded with LoadLanguage,
// texts fetched through it, and the English table.
#include "control/control.hpp"
#include "control/language_file.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

class LanguageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        folder_ = std::string(temp) + "ctl-lang-" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(folder_.c_str(), nullptr);
    }
    void TearDown() override {
        for (const std::string& f : files_) DeleteFileA(f.c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    std::string Write(const char* name, const std::string& bytes) {
        const std::string path = folder_ + name;
        std::ofstream(path, std::ios::binary) << bytes;
        files_.push_back(path);
        return path;
    }
    // Loads as the main program does: a buffer larger than the size it passes.
    static std::vector<char> Load(const std::string& path, int32_t size) {
        std::vector<char> buffer(static_cast<std::size_t>(size) + 400, 'G');
        ctl_LoadLanguage(ctl::Lp(path).get(), buffer.data(), size);
        return buffer;
    }
    static std::string Message(int32_t number, const char* language, const std::vector<char>& text) {
        ctl::Out256 out;
        out.bytes[0] = 3;  // must be cleared
        ctl_GetMessage(out.get(), number, static_cast<int32_t>(std::strlen(text.data())), ctl::Lp(language).get(),
                       text.data());
        return out.str();
    }

    std::string folder_;
    std::vector<std::string> files_;
};

const std::string kGerman =
    "[AGENT_MAIN_MENU]\r\n1108=Nachricht\r\n1109=\r\n[QV_OTHER]\r\n6003=April\xe4\r\n6012=Sonntag\r\n"
    "3300=Deutschland\r\n0025=Fehler: Benutzer nicht gefunden";

TEST_F(LanguageFiles, LoadedFileAnswersItsNumbers) {
    const std::vector<char> text = Load(Write("deutsch.lng", kGerman), static_cast<int32_t>(kGerman.size()) + 100);
    EXPECT_EQ(std::string(text.data()), kGerman);

    EXPECT_EQ(Message(1108, "Deutsch", text), "Nachricht");
    EXPECT_EQ(Message(1109, "Deutsch", text), "");
    EXPECT_EQ(Message(1110, "Deutsch", text), "");       // in a section, missing: empty
    EXPECT_EQ(Message(3300, "Deutsch", text), "Deutschland");
    EXPECT_EQ(Message(3000, "Deutsch", text), Message(3000, "English", {'\0'}));  // no section: English
    EXPECT_EQ(Message(25, "Deutsch", text), "Fehler: Benutzer nicht gefunden");  // last line, no CR
    EXPECT_EQ(Message(1108, "ENGLISH (UK)", text), "Message");

    ctl::Out256 out;
    const auto length = static_cast<int32_t>(std::strlen(text.data()));
    ctl_GetMonth(out.get(), 4, length, ctl::Lp("deutsch").get(), text.data());
    EXPECT_EQ(out.str(), "April\xe4");
    ctl_GetDayWeek(out.get(), 1, length, ctl::Lp("deutsch").get(), text.data());
    EXPECT_EQ(out.str(), "Sonntag");
    ctl_GetNewMode(out.get(), ctl::Lp("MESSAGE").get(), ctl::Lp("deutsch").get(), length, text.data());
    EXPECT_EQ(out.str(), "Nachricht");
    ctl_SearchLngCapt(out.get(), ctl::Lp("[QV_OTHER]").get(), 6012, text.data(), length);
    EXPECT_EQ(out.str(), "Sonntag");
    ctl_SearchLngCapt(out.get(), nullptr, 6012, text.data(), 20);  // line lies past the length
    EXPECT_EQ(out.str(), "");
}

TEST_F(LanguageFiles, LoadReadsAtMostSizeBytesAndEndsThem) {
    const std::string path = Write("cut.lng", "0001=abcdef\r");
    const std::vector<char> text = Load(path, 8);
    EXPECT_EQ(std::string(text.data()), "0001=abc");
    EXPECT_EQ(Load(path, 0)[0], '\0');
}

TEST_F(LanguageFiles, UnreadableFilesGiveAnEmptyText) {
    const int32_t size = 100;
    EXPECT_EQ(Load(folder_ + "missing.lng", size)[0], '\0');
    EXPECT_EQ(Load(folder_, size)[0], '\0');  // a folder
    EXPECT_EQ(Load("", size)[0], '\0');
    std::vector<char> buffer(10, 'G');
    ctl_LoadLanguage(nullptr, buffer.data(), 5);
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(LanguageFiles, DamagedTextsNeverCrash) {
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    const std::vector<char> text = Load(Write("binary.lng", binary), 4096);
    for (int32_t n : {1, 25, 1108, 3300, 6003, 8006, 99999, -1}) {
        ctl::Out256 out;
        ctl_GetMessage(out.get(), n, 4096, ctl::Lp("deutsch").get(), text.data());
    }
    // One long line with no CR: its key still counts, its text is cut to 255.
    const std::string longLine = "0005=" + std::string(5000, 'x');
    ctl::Out256 out;
    ctl_GetMessage(out.get(), 5, static_cast<int32_t>(longLine.size()), ctl::Lp("deutsch").get(), longLine.c_str());
    EXPECT_EQ(out.str(), std::string(255, 'x'));
    // A text address with length 0 is no text; the address is never read.
    ctl_GetMessage(out.get(), 5, 0, ctl::Lp("deutsch").get(), reinterpret_cast<const char*>(16));
    EXPECT_EQ(out.str(), "");
    ctl_GetMessage(out.get(), 6003, 0, ctl::Lp("deutsch").get(), nullptr);
    EXPECT_EQ(out.str(), "");
}

TEST_F(LanguageFiles, CallerHelpersLookUpWithEnglishForWhatTheLanguageLacks) {
    const ctl::Language loaded{"helper", kGerman};
    EXPECT_EQ(loaded.Message(1108), "Nachricht");
    EXPECT_EQ(loaded.MonthName(4), "April\xe4");
    EXPECT_EQ(loaded.DayName(1), "Sonntag");
    EXPECT_EQ(loaded.KindCaption("message"), "Nachricht");
    // Empty or missing in the file: the English text.
    EXPECT_EQ(loaded.Message(1109), "Backup copies");
    EXPECT_EQ(loaded.MonthName(5), "May");
    EXPECT_EQ(loaded.DayName(2), "Monday");
    EXPECT_EQ(loaded.KindCaption("alarm clock"), "Alarm clock");
    EXPECT_EQ(loaded.MonthName(13), "");

    const ctl::Language english;
    EXPECT_EQ(english.Message(1108), "Message");
    EXPECT_EQ(english.KindCaption("Find Process"), "Find process");
}

// Every program reads its language file through one loader: a file that cannot be one,
// or a name that leaves the install folder, leaves the English texts, and the user is told
// of the refusals that need a change by hand.
TEST_F(LanguageFiles, OneLoaderForEveryProgramRefusesWhatCannotBeALanguageFile) {
    Write("large.lng", "1108=Nachricht\r\n" + std::string(2 << 20, ';'));
    Write("zeros.lng", std::string(4096, '\0'));
    Write("small.lng", std::string("1108=Nachricht\r\n") + std::string(480, ';'));
    Write("outside.lng", "1108=Nachricht\r\n" + std::string(600, ';'));
    struct Case {
        std::string name;
        ctl::LanguageLoad outcome;
        bool told;
    };
    const Case cases[] = {
        {"large", ctl::LanguageLoad::TooLarge, true},
        {"zeros", ctl::LanguageLoad::NoText, false},
        {"small", ctl::LanguageLoad::TooSmall, false},
        {"missing", ctl::LanguageLoad::Missing, false},
        {"..\\" + folder_.substr(folder_.rfind('\\', folder_.size() - 2) + 1) + "outside", ctl::LanguageLoad::BadName, true},
        {folder_ + "outside", ctl::LanguageLoad::BadName, true},
        {"\\outside", ctl::LanguageLoad::BadName, true},
        {"C:outside", ctl::LanguageLoad::BadName, true},
        {"sub/outside", ctl::LanguageLoad::BadName, true},
    };
    const std::string german = kGerman + "\r\n" + std::string(600, ';') + "\r\n";
    Write("helper.lng", german);
    ctl::Language loaded{"helper", {}};
    ASSERT_EQ(ctl::LoadLanguageFile(folder_, loaded), ctl::LanguageLoad::Loaded);
    EXPECT_EQ(loaded.name, "helper");
    EXPECT_EQ(loaded.text, german);
    EXPECT_EQ(loaded.Message(1108), "Nachricht");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctl::Language language{c.name, "old text"};
        EXPECT_EQ(ctl::LoadLanguageFile(folder_, language), c.outcome);
        EXPECT_EQ(language.name, "english");
        EXPECT_EQ(language.text, "");
        EXPECT_EQ(language.Message(1108), "Message");
        EXPECT_EQ(language.MonthName(4), "April");
        EXPECT_EQ(ctl::LanguageRefusal(c.outcome, folder_, c.name).empty(), !c.told);
    }
    EXPECT_NE(ctl::LanguageRefusal(ctl::LanguageLoad::TooLarge, folder_, "large").find(folder_ + "large.lng"),
              std::string::npos);
    // A language whose file holds nothing still shows English texts, dates too.
    const ctl::Language empty{"zeros", std::string()};
    EXPECT_EQ(empty.MonthName(4), "April");
    EXPECT_EQ(empty.Message(6019), "of");
}

TEST(MessageExports, EnglishTableAndUntouchedResults) {
    ctl::Out256 out;
    ctl_GetMessage(out.get(), 1109, 0, ctl::Lp("english").get(), nullptr);
    EXPECT_EQ(out.str(), "Backup copies");
    ctl_GetNewMode(out.get(), ctl::Lp("Backup Copies").get(), ctl::Lp("english").get(), 0, nullptr);
    EXPECT_EQ(out.str(), "Backup copies");
    ctl_GetNewMode(out.get(), ctl::Lp("HDD Cleaner").get(), ctl::Lp("english").get(), 0, nullptr);
    EXPECT_EQ(out.str(), "Dunvesta");
    ctl_GetDayWeek(out.get(), 7, 0, ctl::Lp("english").get(), nullptr);
    EXPECT_EQ(out.str(), "Saturday");

    // Out-of-range days and months and unknown kinds leave the result as it was.
    ctl::Out256 kept;
    ctl::Out256 probe;
    std::memcpy(kept.bytes, "\x04keep", 5);
    std::memcpy(probe.bytes, kept.bytes, 5);
    ctl_GetMonth(probe.get(), 0, 0, ctl::Lp("english").get(), nullptr);
    ctl_GetMonth(probe.get(), 13, 0, ctl::Lp("english").get(), nullptr);
    ctl_GetDayWeek(probe.get(), 8, 0, ctl::Lp("english").get(), nullptr);
    ctl_GetNewMode(probe.get(), ctl::Lp("no such kind").get(), ctl::Lp("english").get(), 0, nullptr);
    EXPECT_EQ(probe.str(), "keep");

    // A number of no range and no English text is the empty text.
    ctl_GetMessage(probe.get(), 12345, 0, ctl::Lp("english").get(), nullptr);
    EXPECT_EQ(probe.str(), "");
}

}  // namespace
