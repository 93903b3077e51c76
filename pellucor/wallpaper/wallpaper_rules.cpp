/*
 * Pure wallpaper rules: classify a path by its extension, work out in integer percent steps how a
 * picture's sides fit a screen, store and reload picture sizes as fixed-size little-endian
 * records, and filter names. EncodeMeasures writes the records, and DecodeMeasures accepts them
 * back only when the record count and every name match the caller's current list; otherwise it
 * returns an empty result. ProportionalNames runs each stored size through FitOnScreen. Name
 * comparisons in UniqueNames and DecodeMeasures are case-blind through Lower.
 */
#include "wallpaper/wallpaper_rules.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

namespace wallpaper {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values,
    // which the C library does not accept.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

bool SideOk(int32_t side) { return side > 0 && side <= kMaxPictureSide; }

// Little-endian through uint32_t, so negative values keep their bit pattern and GetInt restores
// them.
void PutInt(unsigned char* at, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}

int32_t GetInt(const unsigned char* at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(at[i]) << (8 * i);
    return static_cast<int32_t>(v);
}

}  // namespace

PictureKind KindOfPicture(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last separator belongs to a folder name, so C:\x.jpg\b has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return PictureKind::None;
    const std::string ext = Lower(path.substr(dot + 1));
    // An extension of two letters or fewer is refused, so jp gives None while jpx counts as JPEG.
    if (ext.size() <= 2) return PictureKind::None;
    if (ext.compare(0, 2, "jp") == 0) return PictureKind::Jpeg;
    if (ext == "bmp") return PictureKind::Bitmap;
    return PictureKind::None;
}

Fit FitOnScreen(int32_t w, int32_t h, int32_t sw, int32_t sh) {
    Fit fit;
    if (!SideOk(w) || !SideOk(h) || !SideOk(sw) || !SideOk(sh)) return fit;
    // Integer steps in this order; 64 bits so no product overflows.
    const int64_t W = w, H = h, SW = sw, SH = sh;
    int64_t fw, fh;
    if (W < H) {
        // Portrait: the height fills the screen and the width is scaled by the side ratio in whole
        // per cent.
        const int64_t p = W * 100 / H;
        fh = SH;
        // SH / 100 truncates first: for 600 x 900 on a 768-high screen, p = 66 and width = 7 x 66
        // = 462.
        fw = (SH / 100) * p;
    } else {
        const int64_t p = H * 100 / W;
        fw = SW;
        fh = (SW / 100) * p;
    }
    // A ratio under 1 per cent or a screen side under 100 makes a side 0: for example, 200 x 1
    // gives p = 0, and the fit stays invalid.
    if (fw <= 0 || fh <= 0) return fit;
    fit.valid = true;
    fit.width = static_cast<int32_t>(fw);
    fit.height = static_cast<int32_t>(fh);
    // pw and ph are the result as a percentage of the screen; ow and oh are the original sides as
    // a percentage of the screen.
    fit.pw = static_cast<int32_t>(fw * 100 / SW);
    fit.ph = static_cast<int32_t>(fh * 100 / SH);
    fit.ow = static_cast<int32_t>(W * 100 / SW);
    fit.oh = static_cast<int32_t>(H * 100 / SH);
    fit.fits = (fit.pw == 100 && fit.ph > 80) || (fit.ph == 100 && fit.pw > 80);
    // Proportional also excludes pictures under 40 per cent of the screen in both directions, such
    // as 300 x 200 at 29 and 26.
    fit.proportional = fit.fits && !(fit.ow < 40 && fit.oh < 40);
    return fit;
}

std::vector<unsigned char> EncodeMeasures(const std::vector<Measure>& measures) {
    // Zero-filled, so each name is padded and keeps a terminating zero within kMeasureNameSize.
    std::vector<unsigned char> bytes(measures.size() * kMeasureRecordSize, 0);
    for (std::size_t i = 0; i < measures.size(); ++i) {
        unsigned char* at = bytes.data() + i * kMeasureRecordSize;
        const std::string& name = measures[i].name;
        std::memcpy(at, name.data(), std::min(name.size(), kMeasureNameSize - 1));
        PutInt(at + 260, measures[i].width);
        PutInt(at + 264, measures[i].height);
    }
    return bytes;
}

std::vector<Measure> DecodeMeasures(const unsigned char* bytes, std::size_t size, std::size_t count,
                                    const std::vector<std::string>& listed) {
    // The size must be exactly count whole records, so a folder whose picture count changed gets
    // nothing back.
    if (bytes == nullptr || size == 0 || size % kMeasureRecordSize != 0 || size != count * kMeasureRecordSize) {
        return {};
    }
    std::set<std::string> known;
    for (const std::string& name : listed) known.insert(Lower(name));
    std::vector<Measure> measures;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* at = bytes + i * kMeasureRecordSize;
        const void* nul = std::memchr(at, 0, kMeasureNameSize);
        if (nul == nullptr) return {};
        Measure m;
        m.name.assign(reinterpret_cast<const char*>(at), static_cast<const unsigned char*>(nul) - at);
        // One bad record refuses the whole file: each name must be non-empty, free of slashes,
        // backslashes and colons, and on the caller's list ignoring case.
        if (m.name.empty() || m.name.find_first_of("\\/:") != std::string::npos || !known.count(Lower(m.name))) {
            return {};
        }
        // Sides are not checked here; FitOnScreen refuses out-of-range ones.
        m.width = GetInt(at + 260);
        m.height = GetInt(at + 264);
        measures.push_back(std::move(m));
    }
    return measures;
}

// Keeps the first spelling of each name, compared case-blind, in input order.
std::vector<std::string> UniqueNames(const std::vector<std::string>& names) {
    std::set<std::string> seen;
    std::vector<std::string> unique;
    for (const std::string& name : names) {
        if (seen.insert(Lower(name)).second) unique.push_back(name);
    }
    return unique;
}

std::vector<std::string> ProportionalNames(const std::vector<Measure>& measures, int32_t sw, int32_t sh) {
    std::vector<std::string> names;
    for (const Measure& m : measures) {
        if (FitOnScreen(m.width, m.height, sw, sh).proportional) names.push_back(m.name);
    }
    return names;
}

}  // namespace wallpaper
