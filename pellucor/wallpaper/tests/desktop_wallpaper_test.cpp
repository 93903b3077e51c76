// The wallpaper on pictures in a temporary folder, with the options and desktop values in
// keys of the test's own and the system's desktop call recorded, except in the one test
// that sets the desktop of the test session.
#include "wallpaper/desktop_wallpaper.h"

#include "jpeg_fixtures.h"

#include "control/control.hpp"
#include "testing/remove_tree.h"

#include <gtest/gtest.h>

#include <fstream>

namespace wallpaper {
namespace {

// The test's own registry tree under HKEY_CURRENT_USER; both keys the wallpaper code is pointed at
// sit below it, so deleting this one root clears every value a test wrote.
constexpr const char kTestRoot[] = "\\Software\\PellucorTests\\Wallpaper";
constexpr const char kOptionsKey[] = "\\Software\\PellucorTests\\Wallpaper\\Options";
constexpr const char kDesktopKey[] = "\\Software\\PellucorTests\\Wallpaper\\Desktop";

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Whole file as bytes; a file that cannot be opened reads as empty.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// A uniform mid-grey bitmap of the given size, made by the real encoder so tests get bitmap input
// without a stored fixture.
std::vector<unsigned char> MakeBitmap(int w, int h) {
    Picture p;
    p.width = w;
    p.height = h;
    p.bgr.assign(static_cast<std::size_t>(w) * h * 3, 0x80);
    std::vector<uint8_t> bytes = EncodeBitmapFile(p);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// Width and height of a bitmap file.
std::pair<int32_t, int32_t> BitmapSize(const std::string& path) {
    const std::vector<unsigned char> b = ReadFile(path);
    // Width and height end at byte 26, so a shorter file or one without the BM signature gives 0 x
    // 0, which no expected size matches.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return {0, 0};
    // Little-endian 32-bit value at offset i; offsets 18 and 22 hold width and height, as the
    // encoder's layout test shows.
    auto at = [&](std::size_t i) { return static_cast<int32_t>(b[i] | b[i + 1] << 8 | b[i + 2] << 16 | b[i + 3] << 24); };
    return {at(18), at(22)};
}

std::string ReadText(const char* key, const char* name) {
    ctl::RegKey k(HKEY_CURRENT_USER, key, false);
    return k.Has(name) ? k.ReadString(name) : "<none>";
}

class DesktopWallpaper : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // The folder name carries the process id so concurrent test processes do not share
        // pictures or the converted bitmap.
        folder_ = std::string(temp) + "pellucor-wallpaper-" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(folder_.c_str(), nullptr);
        pictures_ = folder_ + "pictures\\";
        CreateDirectoryA(pictures_.c_str(), nullptr);
        // Clears keys left by a run that stopped before TearDown, so each test starts without
        // stored options.
        DeleteTestKeys();
        system_.optionsKey = kOptionsKey;
        system_.desktopKey = kDesktopKey;
        // These fakes put the bitmap in the temporary folder and make showOnDesktop only record
        // the path, leaving the real desktop alone.
        system_.bitmapPath = [this] { return folder_ + "Bellomiron Wallpaper.bmp"; };
        system_.showOnDesktop = [this](const std::string& path) {
            shown_.push_back(path);
            return true;
        };
        // A fixed 1024 x 768 screen; the expected sizes and styles in the tests are worked out
        // against it.
        system_.screenSize = [](int32_t& w, int32_t& h) {
            w = 1024;
            h = 768;
        };
        // Returns pick_ clamped to the last index: with three choices, pick_ = 99 gives 2.
        system_.random = [this](uint32_t count) { return pick_ < count ? pick_ : count - 1; };
        system_.serveMessages = [] {};
    }
    void TearDown() override {
        DeleteTestKeys();
        testing_support::RemoveTree(folder_);
    }
    static void DeleteTestKeys() {
        ctl_SetCurrentKey(HKEY_CURRENT_USER);
        ctl_DeleteKey(kTestRoot);
        ctl_CloseKey();
    }
    std::string Bitmap() const { return folder_ + "Bellomiron Wallpaper.bmp"; }

    std::string folder_, pictures_;
    WallpaperSystem system_{};
    std::vector<std::string> shown_;
    uint32_t pick_ = 0;
};

TEST_F(DesktopWallpaper, FittingJpegIsConvertedAtItsOwnSizeAndStretched) {
    const std::string picture = pictures_ + "big.jpg";
    WriteFile(picture, test::MakeJpeg(1600, 1200));
    // 1600 x 1200 on 1024 x 768 fills the width and 97 per cent of the height, so it fits and is
    // kept at its own size with style "2" and tiling off; the recorded last wallpaper is the
    // source picture, not the converted bitmap.
    EXPECT_EQ(SetWallpaper(picture, false, false, system_), WallpaperResult::Applied);
    EXPECT_EQ(BitmapSize(Bitmap()), std::make_pair(1600, 1200));
    EXPECT_EQ(ReadText(kDesktopKey, "WallpaperStyle"), "2");
    EXPECT_EQ(ReadText(kDesktopKey, "TileWallpaper"), "0");
    EXPECT_EQ(ReadText(kOptionsKey, "[lastwallpaper]"), picture);
    EXPECT_EQ(shown_, std::vector<std::string>{Bitmap()});
}

TEST_F(DesktopWallpaper, PictureThatDoesNotFitIsScaledToTheScreenAndCentred) {
    const std::string picture = pictures_ + "tall.BMP";
    // An upper-case .BMP extension still counts as a bitmap.
    WriteFile(picture, MakeBitmap(600, 900));
    EXPECT_EQ(SetWallpaper(picture, false, false, system_), WallpaperResult::Applied);
    // p = 600*100/900 = 66; height 768, width (768/100)*66 = 462.
    EXPECT_EQ(BitmapSize(Bitmap()), std::make_pair(462, 768));
    // Because the picture does not fit, it is resized to the computed 462 x 768 and style "0" is
    // written instead of "2".
    EXPECT_EQ(ReadText(kDesktopKey, "WallpaperStyle"), "0");
}

TEST_F(DesktopWallpaper, FailuresLeaveTheDesktopAlone) {
    // Changing the first byte breaks the JPEG start marker, so decoding fails.
    std::vector<unsigned char> damaged = test::MakeJpeg(32, 32);
    damaged[0] = 0;
    WriteFile(pictures_ + "damaged.jpg", damaged);
    // Bitmap bytes under a .png name: the kind comes from the extension, so the result is
    // NotAPicture.
    WriteFile(pictures_ + "photo.png", MakeBitmap(4, 4));
    struct Case {
        std::string path;
        bool random;
        WallpaperResult result;
    } cases[] = {
        {pictures_ + "damaged.jpg", false, WallpaperResult::LoadFailed},
        {pictures_ + "photo.png", false, WallpaperResult::NotAPicture},
        {pictures_ + "missing.jpg", false, WallpaperResult::NoSuchPath},
        {pictures_, false, WallpaperResult::NoSuchPath},  // a folder without random
        {pictures_ + "damaged.jpg", true, WallpaperResult::NoSuchPath},  // a file with random
    };
    // Each case must fail before anything is shown, stored or converted, which the checks after
    // the loop confirm.
    for (const Case& c : cases) EXPECT_EQ(SetWallpaper(c.path, c.random, false, system_), c.result) << c.path;
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(ReadText(kOptionsKey, "[lastwallpaper]"), "<none>");
    EXPECT_EQ(GetFileAttributesA(Bitmap().c_str()), INVALID_FILE_ATTRIBUTES);

    // A folder without pictures chooses nothing.
    const std::string empty = folder_ + "empty\\";
    CreateDirectoryA(empty.c_str(), nullptr);
    // With the random and proportional flags, an empty folder yields NoPicture rather than
    // NoSuchPath.
    EXPECT_EQ(SetWallpaper(empty, true, true, system_), WallpaperResult::NoPicture);
}

TEST_F(DesktopWallpaper, ProportionalChoiceMeasuresOnceAndRemeasuresANewPicture) {
    WriteFile(pictures_ + "big.jpg", test::MakeJpeg(1600, 1200));
    WriteFile(pictures_ + "small.bmp", MakeBitmap(300, 200));
    WriteFile(pictures_ + "tall.bmp", MakeBitmap(600, 900));
    // Only big.jpg is proportional on this screen (small.bmp is under 40 per cent both ways,
    // tall.bmp does not fit), so the clamped pick lands on it.
    pick_ = 99;  // the last of the choices
    EXPECT_EQ(SetWallpaper(pictures_, true, true, system_), WallpaperResult::Applied);
    EXPECT_EQ(ReadText(kOptionsKey, "[lastwallpaper]"), pictures_ + "big.jpg");  // the one that passes
    // The folder's measurements are stored in wallpaper.ini, one fixed-size record for each of the
    // three pictures.
    const std::vector<unsigned char> measured = ReadFile(pictures_ + "wallpaper.ini");
    ASSERT_EQ(measured.size(), 3 * kMeasureRecordSize);

    // The stored measurements are used as they are: make them say small.bmp is the big one.
    std::vector<Measure> rewritten = {{"big.jpg", 10, 10}, {"small.bmp", 1600, 1200}, {"tall.bmp", 600, 900}};
    // big.jpg now claims 10 x 10, which fits but covers 0 and 1 per cent of the screen, and
    // small.bmp claims 1600 x 1200, so the proportional list is small.bmp alone.
    WriteFile(pictures_ + "wallpaper.ini", EncodeMeasures(rewritten));
    EXPECT_EQ(SetWallpaper(pictures_, true, true, system_), WallpaperResult::Applied);
    EXPECT_EQ(ReadText(kOptionsKey, "[lastwallpaper]"), pictures_ + "small.bmp");

    // A new picture makes the count differ: the folder is measured again.
    WriteFile(pictures_ + "wide.jpeg", test::MakeJpeg(2048, 1536));
    // Four pictures against three stored records makes the stored file fail to decode, so every
    // picture is measured again and the rewritten 10 x 10 is replaced.
    EXPECT_EQ(SetWallpaper(pictures_, true, true, system_), WallpaperResult::Applied);
    const std::vector<Measure> again =
        LoadWallProport(pictures_, {"big.jpg", "small.bmp", "tall.bmp", "wide.jpeg"});
    ASSERT_EQ(again.size(), 4u);
    for (const Measure& m : again) {
        if (m.name == "big.jpg") EXPECT_EQ(m.width, 1600);
    }
}

TEST_F(DesktopWallpaper, RandomChoiceReachesEveryPicture) {
    WriteFile(pictures_ + "a.bmp", MakeBitmap(1024, 768));
    WriteFile(pictures_ + "b.bmp", MakeBitmap(1024, 768));
    std::set<std::string> chosen;
    // pick_ 0 and then 1 must each choose a different picture.
    for (pick_ = 0; pick_ < 2; ++pick_) {
        ASSERT_EQ(SetWallpaper(pictures_, true, true, system_), WallpaperResult::Applied);
        chosen.insert(ReadText(kOptionsKey, "[lastwallpaper]"));
    }
    EXPECT_EQ(chosen.size(), 2u);
    // Two pictures: chosen among all, nothing measured.
    EXPECT_EQ(GetFileAttributesA((pictures_ + "wallpaper.ini").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(DesktopWallpaper, StoredChoiceIsAppliedOnlyWhenComplete) {
    const std::string picture = pictures_ + "big.jpg";
    WriteFile(picture, test::MakeJpeg(1600, 1200));
    {
        // Stores a picture and the random flag but not Wallprop; with that value absent,
        // ExecWallpaper reports NoSuchPath and shows nothing.
        ctl::RegKey options(HKEY_CURRENT_USER, kOptionsKey, true);
        options.WriteString("Wallpaper", picture);
        options.WriteBool("Wallrandom", false);
    }
    EXPECT_EQ(ExecWallpaper(system_), WallpaperResult::NoSuchPath);
    EXPECT_TRUE(shown_.empty());
    {
        ctl::RegKey options(HKEY_CURRENT_USER, kOptionsKey, true);
        // With Wallprop also stored, the saved choice is complete and is applied.
        options.WriteBool("Wallprop", false);
    }
    EXPECT_EQ(ExecWallpaper(system_), WallpaperResult::Applied);
    EXPECT_EQ(shown_.size(), 1u);

    // The chooser's answer is set directly; a cancelled dialog does nothing.
    std::string filterSeen;
    auto chooser = [&](HWND, const char* filter, std::string& path) {
        // Assigning from the pointer keeps only the text before its first zero byte, which is what
        // is compared below.
        filterSeen = filter;
        path = picture;
        return true;
    };
    EXPECT_EQ(ChooseWallpaper(nullptr, chooser, system_), WallpaperResult::Applied);
    EXPECT_EQ(filterSeen, "All supported formats");
    // A chooser returning false gives NoSuchPath; shown_ holds one path from ExecWallpaper and one
    // from the accepted choice.
    EXPECT_EQ(ChooseWallpaper(nullptr, [](HWND, const char*, std::string&) { return false; }, system_),
              WallpaperResult::NoSuchPath);
    EXPECT_EQ(shown_.size(), 2u);
}

// The one test that really changes a desktop: the test session's, with a bitmap in the
// test's own folder. The previous wallpaper is put back.
TEST_F(DesktopWallpaper, TestSessionDesktopShowsTheConvertedBitmap) {
    char before[MAX_PATH] = {};
    // Saved so the session's wallpaper can be put back at the end.
    SystemParametersInfoA(SPI_GETDESKWALLPAPER, MAX_PATH, before, 0);
    // The real system calls, but with the test's keys and bitmap path, so only the desktop itself
    // changes.
    WallpaperSystem real = DesktopSystem();
    real.optionsKey = kOptionsKey;
    real.desktopKey = kDesktopKey;
    real.bitmapPath = system_.bitmapPath;
    const std::string picture = pictures_ + "big.jpg";
    WriteFile(picture, test::MakeJpeg(1600, 1200));
    ASSERT_EQ(SetWallpaper(picture, false, false, real), WallpaperResult::Applied);
    char now[MAX_PATH] = {};
    SystemParametersInfoA(SPI_GETDESKWALLPAPER, MAX_PATH, now, 0);
    // The session now reports the converted bitmap in the test folder as its wallpaper.
    EXPECT_STREQ(now, Bitmap().c_str());
    // Puts back the wallpaper saved at the start and writes it to the user's settings.
    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, before, SPIF_UPDATEINIFILE);
}

}  // namespace
}  // namespace wallpaper
