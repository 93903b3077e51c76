/*
 * Sets the desktop wallpaper from one picture file, or from one picked at random in a folder,
 * optionally only among pictures whose stored measurements suit the screen. SetWallpaper checks
 * the path, picks the file and decodes the JPEG or bitmap into a Picture. It records the path as
 * the last wallpaper, stretches the picture when FitOnScreen says it does not fit, and writes it
 * as a bitmap to the path the WallpaperSystem gives. It then sets the desktop style values and
 * asks the system to show the bitmap. ExecWallpaper takes the path and switches from the stored
 * options, and ChooseWallpaper takes the path from a chooser. A module flag turns away a call that
 * arrives while one is running.
 */
#include "wallpaper/desktop_wallpaper.h"

#include "wallpaper/jpeg_decoder.h"

#include "control/control.hpp"
#include "handles/owned_handle.h"
#include "records/registry_names.h"

#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <random>

namespace wallpaper {

namespace {

constexpr const char kDesktopKey[] = "\\Control Panel\\Desktop";
// Appended straight to the documents folder, hence the leading backslash.
constexpr const char kBitmapFileName[] = "\\Bellomiron Wallpaper.bmp";
// A 256 MiB cap on a JPEG read whole into memory; larger files are refused before any read.
constexpr DWORD kMaxPictureFile = 256u << 20;
// Buffer size handed to ListCall for each extension's file list.
constexpr int32_t kListBytes = 50000;

// A missing or unreadable path gives INVALID_FILE_ATTRIBUTES, so both IsFolder and IsFile are
// false for it.
bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Keeps the trailing separator: C:\pics\a.jpg gives C:\pics\, and a bare name gives an empty
// folder.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Makes names appendable: C:\pics becomes C:\pics\.
std::string WithBackslash(std::string folder) {
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

// A file opened for one whole read or write, shared for reading only.
suite::OwnedHandle OpenFile(const std::string& path, DWORD access, DWORD disposition) {
    return suite::OwnedHandle(
        CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Fails when the file is missing, larger than limit or read short; an empty file succeeds with no
// bytes. Because the size is checked against a DWORD limit first, the single ReadFile count is
// never truncated.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes, DWORD limit) {
    suite::OwnedHandle file = OpenFile(path, GENERIC_READ, OPEN_EXISTING);
    if (!file) return false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > limit) return false;
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    return bytes.empty() || (ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                             read == bytes.size());
}

// CREATE_NEW fails on an existing file; CREATE_ALWAYS replaces it.
bool WriteNewFile(const std::string& path, const std::vector<unsigned char>& bytes, DWORD disposition) {
    bool written = false;
    {
        suite::OwnedHandle file = OpenFile(path, GENERIC_WRITE, disposition);
        if (!file) return false;
        DWORD count = 0;
        written = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) &&
                  count == bytes.size();
    }
    // Runs only after the block has closed the handle: the file was opened without delete sharing,
    // so it could not be deleted while open. A short write therefore leaves no partial file.
    if (!written) DeleteFileA(path.c_str());
    return written;
}

// Whether the file's headers describe pixels that the file holds; the system's loader is
// given no file that would make it read past the end.
bool BitmapFileIsWhole(const std::string& path) {
    // Reads at most kBitmapHeadBytes from the start and checks them against the whole file size;
    // an empty or unreadable file is refused.
    suite::OwnedHandle file = OpenFile(path, GENERIC_READ, OPEN_EXISTING);
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size)) return false;
    std::vector<uint8_t> head(static_cast<std::size_t>(std::min<LONGLONG>(size.QuadPart, kBitmapHeadBytes)));
    DWORD read = 0;
    if (!head.empty() && (!ReadFile(file.get(), head.data(), static_cast<DWORD>(head.size()), &read, nullptr) ||
                          read != head.size())) {
        return false;
    }
    return BitmapFileHoldsItsPixels(head.data(), head.size(), static_cast<uint64_t>(size.QuadPart));
}

// Bitmaps of every kind the system reads, as 24-bit rows.
bool LoadBitmapFile(const std::string& path, Picture& picture) {
    // The header check comes first, so LoadImageA never gets a file whose pixels would run past
    // its end.
    if (!BitmapFileIsWhole(path)) return false;
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (bitmap == nullptr) return false;
    BITMAP info{};
    bool loaded = false;
    // The loaded sizes are held to the same limits as JPEG headers.
    if (GetObjectA(bitmap, sizeof info, &info) == sizeof info && info.bmWidth > 0 && info.bmHeight > 0 &&
        info.bmWidth <= kMaxPictureSide && info.bmHeight <= kMaxPictureSide &&
        static_cast<long long>(info.bmWidth) * info.bmHeight <= kMaxPicturePixels) {
        BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof header.bmiHeader;
        header.bmiHeader.biWidth = info.bmWidth;
        header.bmiHeader.biHeight = -info.bmHeight;  // top row first
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 24;
        header.bmiHeader.biCompression = BI_RGB;
        // GetDIBits pads each 24-bit row to four bytes: width 5 needs 15 bytes, and (15+3)&~3
        // gives a stride of 16. The copy below keeps only the 15.
        const std::size_t stride = (static_cast<std::size_t>(info.bmWidth) * 3 + 3) & ~std::size_t{3};
        std::vector<uint8_t> rows(stride * info.bmHeight);
        HDC screen = GetDC(nullptr);
        // Any source depth is converted to the requested 24-bit, top-down layout; this counts as
        // success only when every row was copied.
        loaded = GetDIBits(screen, bitmap, 0, info.bmHeight, rows.data(), &header, DIB_RGB_COLORS) == info.bmHeight;
        ReleaseDC(nullptr, screen);
        if (loaded) {
            picture.width = info.bmWidth;
            picture.height = info.bmHeight;
            const std::size_t rowBytes = static_cast<std::size_t>(info.bmWidth) * 3;
            picture.bgr.resize(rowBytes * info.bmHeight);
            for (int32_t y = 0; y < info.bmHeight; ++y) {
                std::copy_n(rows.data() + y * stride, rowBytes, picture.bgr.data() + y * rowBytes);
            }
        }
    }
    // Freed on the success and the failure path alike.
    DeleteObject(bitmap);
    return loaded;
}

// A JPEG's size comes from its header alone, but a bitmap is fully loaded to learn it; the error
// text is dropped.
bool MeasurePicture(const std::string& path, int32_t& width, int32_t& height) {
    std::string error;
    switch (KindOfPicture(path)) {
    case PictureKind::Jpeg: {
        std::vector<unsigned char> bytes;
        return ReadWholeFile(path, bytes, kMaxPictureFile) && ReadJpegSize(bytes.data(), bytes.size(), width, height, error);
    }
    case PictureKind::Bitmap: {
        Picture picture;
        if (!LoadBitmapFile(path, picture)) return false;
        width = picture.width;
        height = picture.height;
        return true;
    }
    default:
        return false;
    }
}

// Lists the folder once per extension, strips control characters from each name, drops empty
// entries and passes the rest through UniqueNames.
std::vector<std::string> PictureNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const char* extension : {"bmp", "jpg", "jpeg"}) {
        const std::vector<std::string> found = ctl::ListCall(kListBytes, [&](char* list, int32_t max) {
            ctl_FilesInDir(folder.c_str(), ctl::Lp(extension).get(), list, max);
        });
        for (std::string name : found) {
            name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }),
                       name.end());
            if (!name.empty()) names.push_back(name);
        }
    }
    return UniqueNames(names);
}

// BusyScope sets this for the whole of a SetWallpaper call, and its destructor clears it on every
// return path.
bool g_busy = false;

struct BusyScope {
    BusyScope() { g_busy = true; }
    ~BusyScope() { g_busy = false; }
};

// Takes the documents folder from the User Shell Folders value, or else from SHGetFolderPathA. An
// empty result makes SetWallpaper report SaveFailed.
std::string PersonalBitmapPath() {
    std::string folder;
    {
        ctl::RegKey key(HKEY_CURRENT_USER, rec::reg::kUserShellFoldersKey, false);
        if (key) folder = key.ReadString(rec::reg::kPersonalFolderValue);
    }
    if (folder.empty()) {
        char path[MAX_PATH] = {};
        if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, path))) folder = path;
    }
    if (folder.empty()) return {};
    return folder + kBitmapFileName;
}

}  // namespace

// Description and pattern pairs separated by NULs; the literal's own terminator after the last
// explicit NUL makes the double NUL that ends the list.
const char kPictureFilter[] =
    "All supported formats\0*.jpg;*.jpeg;*.bmp\0JPEG files (*.jpg)\0*.jpg;*.jpeg\0BMP files (*.bmp)\0*.bmp\0";

WallpaperSystem DesktopSystem() {
    WallpaperSystem system;
    system.optionsKey = rec::reg::kOptionsKey;
    system.desktopKey = kDesktopKey;
    system.bitmapPath = PersonalBitmapPath;
    system.showOnDesktop = [](const std::string& path) {
        // Copied because SystemParametersInfoA takes a non-const pointer.
        std::string text = path;
        return SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, text.data(), SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) != 0;
    };
    system.screenSize = [](int32_t& width, int32_t& height) {
        width = GetSystemMetrics(SM_CXSCREEN);
        height = GetSystemMetrics(SM_CYSCREEN);
    };
    system.random = [](uint32_t count) {
        // Seeded once, on the first call, from random_device mixed with the tick count.
        static std::mt19937 engine{std::random_device{}() ^ GetTickCount()};
        return std::uniform_int_distribution<uint32_t>(0, count - 1)(engine);
    };
    // Dispatches at most one waiting message per call, keeping the window responsive between
    // measured pictures. A wallpaper request that arrives this way is turned away through g_busy.
    system.serveMessages = [] {
        MSG message;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    };
    return system;
}

// The kind that KindOfPicture reports picks the decoder. Only the JPEG path fills error, and other
// kinds fail.
bool LoadPicture(const std::string& path, Picture& picture, std::string& error) {
    switch (KindOfPicture(path)) {
    case PictureKind::Jpeg: {
        std::vector<unsigned char> bytes;
        if (!ReadWholeFile(path, bytes, kMaxPictureFile)) return false;
        return DecodeJpeg(bytes.data(), bytes.size(), picture, error);
    }
    case PictureKind::Bitmap:
        return LoadBitmapFile(path, picture);
    default:
        return false;
    }
}

// Skips names that are not pictures or cannot be measured, and serves messages after each measured
// one. An old measure file is deleted first because the new one is created with CREATE_NEW; if the
// deletion fails, the old file stays. The count returned is the number measured, whether or not
// the write succeeded.
int32_t CreateWallProport(const std::string& folder, const std::vector<std::string>& names,
                          std::vector<Measure>& measures, const WallpaperSystem& system) {
    measures.clear();
    for (const std::string& name : names) {
        Measure measure;
        measure.name = name;
        if (KindOfPicture(name) == PictureKind::None || !MeasurePicture(folder + name, measure.width, measure.height)) {
            continue;
        }
        if (system.serveMessages) system.serveMessages();
        measures.push_back(measure);
    }
    const std::string file = folder + kMeasureFileName;
    if (IsFile(file) && !DeleteFileA(file.c_str())) return static_cast<int32_t>(measures.size());
    WriteNewFile(file, EncodeMeasures(measures), CREATE_NEW);
    return static_cast<int32_t>(measures.size());
}

// The read limit is names.size() records, so a file holding more records than there are names is
// refused unread; DecodeMeasures does the remaining checks.
std::vector<Measure> LoadWallProport(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<unsigned char> bytes;
    const std::size_t limit = names.size() * kMeasureRecordSize;
    if (!ReadWholeFile(folder + kMeasureFileName, bytes, static_cast<DWORD>(limit))) return {};
    return DecodeMeasures(bytes.data(), bytes.size(), names.size(), names);
}

WallpaperResult SetWallpaper(const std::string& givenPath, bool random, bool proportional,
                             const WallpaperSystem& system) {
    // Measuring serves messages; a request that arrives meanwhile is dropped.
    if (g_busy) return WallpaperResult::Busy;
    BusyScope busy;
    std::string path = givenPath;
    // In random mode the path must be a folder; otherwise it must be an existing file.
    if (random ? !IsFolder(path) : !IsFile(path)) return WallpaperResult::NoSuchPath;
    const std::string folder = random ? WithBackslash(path) : FolderOf(path);
    int32_t screenWidth = 0, screenHeight = 0;
    system.screenSize(screenWidth, screenHeight);

    if (random) {
        const std::vector<std::string> names = PictureNames(folder);
        if (names.empty()) return WallpaperResult::NoPicture;
        std::vector<std::string> choices;
        // Measurements are used only for three or more pictures. They are loaded from the folder's
        // file, recreated when none load, and applied only when at least two exist. An empty
        // proportional list falls back to every name.
        if (proportional && names.size() > 2) {
            std::vector<Measure> measures = LoadWallProport(folder, names);
            if (measures.empty()) CreateWallProport(folder, names, measures, system);
            if (measures.size() >= 2) choices = ProportionalNames(measures, screenWidth, screenHeight);
        }
        if (choices.empty()) choices = names;
        // ChooseIndex picks among the choices with system.random, and the name is joined to the
        // folder, which ends in a backslash.
        path = folder + choices[ChooseIndex(choices.size(), system.random)];
    }

    // A file given directly must still be of a known kind.
    if (KindOfPicture(path) == PictureKind::None) return WallpaperResult::NotAPicture;
    Picture picture;
    std::string error;
    if (!LoadPicture(path, picture, error)) return WallpaperResult::LoadFailed;
    {
        // Stored before the fit and the save, so the path is recorded even when those later steps
        // fail.
        ctl::RegKey options(HKEY_CURRENT_USER, system.optionsKey, true);
        options.WriteString(rec::reg::kLastWallpaperValue, path);
    }
    const Fit fit = FitOnScreen(picture.width, picture.height, screenWidth, screenHeight);
    if (!fit.valid) return WallpaperResult::LoadFailed;
    // A picture that fits is saved as it is and the system stretches it (WallpaperStyle 2).
    // Otherwise it is resized here to the fit's size and shown centred (style 0, no tiling).
    const Picture shown = fit.fits ? picture : Stretch(picture, fit.width, fit.height);
    const std::string bitmap = system.bitmapPath();
    // The bitmap file is replaced each time, and a failed write leaves no partial file behind.
    if (bitmap.empty() || !WriteNewFile(bitmap, EncodeBitmapFile(shown), CREATE_ALWAYS)) {
        return WallpaperResult::SaveFailed;
    }
    {
        ctl::RegKey desktop(HKEY_CURRENT_USER, system.desktopKey, true);
        desktop.WriteString("WallpaperStyle", fit.fits ? "2" : "0");
        desktop.WriteString("TileWallpaper", "0");
    }
    // The system's answer is not checked; Applied is returned either way.
    system.showOnDesktop(bitmap);
    return WallpaperResult::Applied;
}

// All three option values must exist; otherwise nothing is done and NoSuchPath is returned.
WallpaperResult ExecWallpaper(const WallpaperSystem& system) {
    std::string path;
    bool random = false, proportional = false;
    {
        ctl::RegKey options(HKEY_CURRENT_USER, system.optionsKey, false);
        if (!options.Has(rec::reg::kWallpaperValue) || !options.Has(rec::reg::kWallRandomValue) ||
            !options.Has(rec::reg::kWallProportionalValue)) {
            return WallpaperResult::NoSuchPath;
        }
        path = options.ReadString(rec::reg::kWallpaperValue);
        random = options.ReadBool(rec::reg::kWallRandomValue);
        proportional = options.ReadBool(rec::reg::kWallProportionalValue);
    }
    return SetWallpaper(path, random, proportional, system);
}

// Returns false on cancel or dialog failure, leaving path unchanged; the buffer holds at most
// MAX_PATH characters.
bool ChoosePictureWithDialog(HWND owner, const char* filter, std::string& path) {
    char file[MAX_PATH] = {};
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameA(&dialog)) return false;
    path = file;
    return true;
}

// A cancelled chooser maps to NoSuchPath; a chosen file is set directly, never in random or
// proportional mode.
WallpaperResult ChooseWallpaper(HWND owner, const PictureChooser& choose, const WallpaperSystem& system) {
    std::string path;
    if (!choose(owner, kPictureFilter, path)) return WallpaperResult::NoSuchPath;
    return SetWallpaper(path, false, false, system);
}

}  // namespace wallpaper
