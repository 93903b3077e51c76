/*
 * Tests the wallpaper rules without files or the registry. It covers which extensions count as
 * pictures, the screen fit with its percent thresholds and size limits, and the measure file's
 * byte layout with each way a stored file is refused. It also checks the proportional filter, the
 * index choice and case-blind name removal.
 */
#include "wallpaper/wallpaper_rules.h"

#include <gtest/gtest.h>

namespace wallpaper {
namespace {

TEST(WallpaperRules, PictureKinds) {
    struct Case {
        const char* path;
        PictureKind kind;
    } cases[] = {
        {"C:\\a\\b.JPG", PictureKind::Jpeg},  {"b.jpeg", PictureKind::Jpeg},   {"b.jpx", PictureKind::Jpeg},
        {"b.jp", PictureKind::None},          {"b.BMP", PictureKind::Bitmap},  {"b.bmpx", PictureKind::None},
        {"b.png", PictureKind::None},         {"C:\\x.jpg\\b", PictureKind::None}, {"noext", PictureKind::None},
    };
    // b.jpx counts as JPEG because any extension of three or more letters starting with jp does,
    // while jp alone is too short; a dot before the last separator gives no extension.
    for (const Case& c : cases) EXPECT_EQ(KindOfPicture(c.path), c.kind) << c.path;
}

TEST(WallpaperRules, FitTable) {
    // 1600 x 1200: the ratio is 75 per cent, and 1024 truncated to hundreds gives 10 x 75 = 750
    // high, which is 97 per cent of 768.
    Fit fit = FitOnScreen(1600, 1200, 1024, 768);
    EXPECT_TRUE(fit.valid);
    EXPECT_EQ(fit.width, 1024);
    EXPECT_EQ(fit.height, 750);
    EXPECT_EQ(fit.pw, 100);
    EXPECT_EQ(fit.ph, 97);
    EXPECT_TRUE(fit.fits);
    EXPECT_TRUE(fit.proportional);

    // 300 x 200: 10 x 66 = 660 high; the original is 29 and 26 per cent of the screen, both under
    // 40.
    fit = FitOnScreen(300, 200, 1024, 768);
    EXPECT_EQ(fit.width, 1024);
    EXPECT_EQ(fit.height, 660);
    EXPECT_EQ(fit.ph, 85);
    EXPECT_TRUE(fit.fits);            // set directly, it is stretched
    EXPECT_FALSE(fit.proportional);   // but small on both sides

    // The width, 7 x 66 = 462, is under the 80 per cent the other side needs.
    fit = FitOnScreen(600, 900, 1024, 768);  // portrait: height fills, width 47 %
    EXPECT_EQ(fit.height, 768);
    EXPECT_FALSE(fit.fits);

    // A zero side, a negative one and one over kMaxPictureSide are all refused.
    for (auto [w, h] : {std::pair{0, 100}, std::pair{100, -1}, std::pair{70000, 100}}) {
        EXPECT_FALSE(FitOnScreen(w, h, 1024, 768).valid) << w << "x" << h;
    }
    // Large sides do not overflow.
    EXPECT_TRUE(FitOnScreen(65500, 65500, 1024, 768).valid);
}

TEST(WallpaperRules, MeasureFileRoundTripAndRefusals) {
    const std::vector<Measure> measures = {{"a.jpg", 1600, 1200}, {"b.bmp", 300, 200}};
    const std::vector<unsigned char> bytes = EncodeMeasures(measures);
    ASSERT_EQ(bytes.size(), 2 * kMeasureRecordSize);
    // The width of the first record starts at byte 260; 1600 is 0x0640.
    EXPECT_EQ(bytes[260], 0x40);  // 1600 little-endian
    EXPECT_EQ(bytes[261], 0x06);
    const std::vector<std::string> listed = {"A.JPG", "b.bmp"};
    // Matching is case-blind, but names come back as stored.
    const auto back = DecodeMeasures(bytes.data(), bytes.size(), 2, listed);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "a.jpg");
    EXPECT_EQ(back[1].height, 200);

    EXPECT_TRUE(DecodeMeasures(bytes.data(), bytes.size(), 3, listed).empty());       // count changed
    EXPECT_TRUE(DecodeMeasures(bytes.data(), bytes.size() - 1, 2, listed).empty());   // not whole records
    EXPECT_TRUE(DecodeMeasures(bytes.data(), bytes.size(), 2, {"a.jpg"}).empty());    // unknown name
    std::vector<unsigned char> outside = EncodeMeasures({{"..\\x.jpg", 1, 1}, {"b.bmp", 1, 1}});
    // A backslash in any name refuses the whole file even though the name is listed.
    EXPECT_TRUE(DecodeMeasures(outside.data(), outside.size(), 2, {"..\\x.jpg", "b.bmp"}).empty());
    std::vector<unsigned char> unterminated = bytes;
    // Leaves the first record's name without a terminating zero.
    std::fill(unterminated.begin(), unterminated.begin() + 260, 'a');
    EXPECT_TRUE(DecodeMeasures(unterminated.data(), unterminated.size(), 2, listed).empty());
}

TEST(WallpaperRules, ProportionalChoiceAndUniformIndex) {
    const std::vector<Measure> measures = {{"big.jpg", 1600, 1200}, {"small.jpg", 300, 200}, {"tall.jpg", 600, 900},
                                           {"zero.jpg", 0, 0}, {"wide.bmp", 2048, 1536}};
    // small is under 40 per cent both ways, tall does not fit and zero is invalid, so only the two
    // 4:3 pictures larger than the screen remain.
    EXPECT_EQ(ProportionalNames(measures, 1024, 768), (std::vector<std::string>{"big.jpg", "wide.bmp"}));
    // Every entry can be chosen, the last one too.
    EXPECT_EQ(ChooseIndex(2, [](uint32_t count) { return count - 1; }), 1u);
    EXPECT_EQ(ChooseIndex(1, [](uint32_t) { return 0u; }), 0u);
    // The first spelling of each case-blind name is kept, in order.
    EXPECT_EQ(UniqueNames({"a.jpg", "A.JPG", "b.jpeg"}), (std::vector<std::string>{"a.jpg", "b.jpeg"}));
}

}  // namespace
}  // namespace wallpaper
