// TQVWallpaperTask, the page of a wallpaper task: a picture, or any picture of a folder.
#include "wizard/forms_internal.h"

#include "control/control.hpp"
#include "links/links.h"
#include "records/registry_names.h"
#include "wizard_ids.h"

#include "wallpaper/desktop_wallpaper.h"
#include "wallpaper/jpeg_decoder.h"
#include "wallpaper/picture.h"

#include <algorithm>
#include <cstring>

namespace wizard {

namespace {

// Runs the wallpaper page: a folder box, a list of that folder's pictures, "random" and
// "proportional" check boxes, an owner-drawn preview and a "Set now" button. Editing the folder
// fills the list. Changing the selection enables or disables "Set now" and repaints the preview.
// The preview is decoded once per path and cached in g_preview as a scaled-down 24-bit bitmap
// file, then drawn centred and in proportion. "Set now" writes the picture to the options key and
// asks the main window to apply it. Read/Write move a WallpaperPage, and SetWallpaperFolder takes
// the result of the browse request handled in wizard_forms.
HWND Form() { return GetForms().wallpaper; }

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // An empty path is rejected on its own check, not judged by its attributes.
    return !path.empty() && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The folder's pictures by the masks "*.jpg;*.jpeg;*.bmp".
std::vector<std::string> Pictures(const std::string& folder) {
    std::vector<std::string> names;
    // The same file can come back from more than one mask, so a name that is already listed is
    // skipped.
    for (const char* mask : {"*.jpg", "*.jpeg", "*.bmp"}) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(wiz::JoinFolder(folder, mask).c_str(), &found);
        // A mask with no matches is not an error; the search just moves on to the next mask.
        if (search == INVALID_HANDLE_VALUE) continue;
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                std::find(names.begin(), names.end(), found.cFileName) == names.end()) {
                names.push_back(found.cFileName);
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return names;
}

std::string SelectedPicture() {
    const int selected = ListBoxSelection(Form(), IDC_WP_FILES);
    return selected < 0 ? std::string() : ListBoxItem(Form(), IDC_WP_FILES, selected);
}

std::string SelectedPath() {
    const std::string name = SelectedPicture();
    // The picture name is joined with the folder box's current text.
    return name.empty() ? std::string() : wiz::JoinFolder(GetText(Form(), IDC_WP_FOLDER), name);
}

void ShowFolder(const std::string& folder) {
    if (!IsFolder(folder)) return;
    ListBoxFill(Form(), IDC_WP_FILES, Pictures(folder));
}

void FilesChange() {
    // "Set now" is enabled only when the selected name resolves to an existing file.
    Enable(Form(), IDC_WP_SET_NOW, IsFile(SelectedPath()));
    // Erasing the whole preview makes WM_DRAWITEM redraw it for the new selection.
    InvalidateRect(GetDlgItem(Form(), IDC_WP_PREVIEW), nullptr, TRUE);
}

// The proportional option applies only when random is checked.
void RandomClick() { Enable(Form(), IDC_WP_PROPORTIONAL, Checked(Form(), IDC_WP_RANDOM)); }

// "Set now": the chosen picture becomes the wallpaper at once, through the main window.
void SetNowClick() {
    const std::string path = SelectedPath();
    if (!IsFile(path)) return;
    {
        // The key's scope ends before the main window is told to apply, so the values are written
        // first.
        ctl::RegKey key(HKEY_CURRENT_USER, rec::reg::kOptionsKey, true);
        key.WriteString("Wallpaper", path);
        key.WriteBool("Wallrandom", false);
        // Applying needs all three values; a fresh profile has none yet.
        key.WriteBool("Wallprop", false);
    }
    // The message is sent, not posted, so the wallpaper is applied before this returns. Without a
    // main window the values are only stored.
    if (MainWindow()) SendMessageA(MainWindow(), links::WM_LINKCOMMAND, links::CmdApplyWallpaper, 0);
}

// The previewed picture, decoded once per selection.
struct Preview {
    std::string path;
    std::vector<uint8_t> bitmap;  // a bitmap file's bytes; empty when it could not be read
};
// Holds one entry: the last previewed path and its result. A failed result is cached too, so the
// same path is not read again.
Preview g_preview;

std::vector<uint8_t> ReadSmallFile(const std::string& path) {
    // Files over 32 MiB, files whose size cannot be read, and short reads all return empty bytes.
    constexpr DWORD kMaxPreviewFile = 32 * 1024 * 1024;
    std::vector<uint8_t> bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    const DWORD size = GetFileSize(file, nullptr);
    if (size != INVALID_FILE_SIZE && size <= kMaxPreviewFile) {
        bytes.resize(size);
        DWORD read = 0;
        if (!ReadFile(file, bytes.data(), size, &read, nullptr) || read != size) bytes.clear();
    }
    CloseHandle(file);
    return bytes;
}

bool IsJpegName(const std::string& name) {
    std::string extension = wiz::ExtensionOf(name);
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    // After lowercasing, ".JPG" becomes ".jpg" (size 4) and passes, and ".jpeg" passes too. An
    // extension of just ".jp" (size 3) fails, and anything else goes the bitmap way.
    return extension.size() > 3 && extension.compare(0, 3, ".jp") == 0;
}

// The picture as bitmap-file bytes, scaled down for the frame. Bitmaps go through the
// wallpaper's own loader once their headers are known to fit the file.
const std::vector<uint8_t>& PreviewBitmap(const std::string& path, int frameWidth, int frameHeight) {
    // A cache hit returns even an empty result, so a failed picture is not decoded again for each
    // paint.
    if (g_preview.path == path) return g_preview.bitmap;
    // The cache is reset before decoding, so any early return below gives an empty bitmap for this
    // path.
    g_preview = {path, {}};
    const std::vector<uint8_t> bytes = ReadSmallFile(path);
    wallpaper::Picture picture;
    std::string error;
    if (IsJpegName(path)) {
        if (bytes.empty() || !wallpaper::DecodeJpeg(bytes.data(), bytes.size(), picture, error)) return g_preview.bitmap;
    } else if (!wallpaper::BitmapFileHoldsItsPixels(bytes.data(), std::min(bytes.size(), wallpaper::kBitmapHeadBytes),
                                                    bytes.size()) ||
               !wallpaper::LoadPicture(path, picture, error)) {
        return g_preview.bitmap;
    }
    // Pictures are only shrunk here. For example, 1600x1200 in a 200x150 frame gives width 200 and
    // height 1200*200/1600 = 150. For 1000x2000 the height is 400, which is too tall, so it
    // becomes 150 and the width becomes 1000*150/2000 = 75.
    if (picture.width > frameWidth || picture.height > frameHeight) {
        int width = frameWidth;
        int height = static_cast<int>(static_cast<long long>(picture.height) * frameWidth / picture.width);
        if (height > frameHeight) {
            height = frameHeight;
            width = static_cast<int>(static_cast<long long>(picture.width) * frameHeight / picture.height);
        }
        // A size of zero, from a very thin picture, becomes 1.
        picture = wallpaper::Stretch(picture, width > 0 ? width : 1, height > 0 ? height : 1);
    }
    g_preview.bitmap = wallpaper::EncodeBitmapFile(picture);
    return g_preview.bitmap;
}

// The picture in proportion inside the frame.
void DrawPreview(const DRAWITEMSTRUCT* draw) {
    // The frame is cleared first, so it stays blank whenever nothing can be drawn.
    FillRect(draw->hDC, &draw->rcItem, GetSysColorBrush(COLOR_BTNFACE));
    const std::string path = SelectedPath();
    if (!IsFile(path)) return;
    const int frameWidth = draw->rcItem.right - draw->rcItem.left;
    const int frameHeight = draw->rcItem.bottom - draw->rcItem.top;
    const std::vector<uint8_t>& file = PreviewBitmap(path, frameWidth, frameHeight);
    // The cached bytes are empty after a failure, which fails this check and leaves the frame
    // blank.
    if (!wallpaper::BitmapFileHoldsItsPixels(file.data(), std::min(file.size(), wallpaper::kBitmapHeadBytes),
                                             file.size())) {
        return;
    }
    BITMAPFILEHEADER header;
    std::memcpy(&header, file.data(), sizeof header);
    BITMAPINFOHEADER info;
    std::memcpy(&info, file.data() + sizeof header, sizeof info);
    // A negative biHeight marks a top-down bitmap; its size is the absolute value.
    const int pictureHeight = info.biHeight < 0 ? -info.biHeight : info.biHeight;
    // Only a 24-bit BI_RGB bitmap with a plain info header is drawn.
    if (info.biSize != sizeof info || info.biBitCount != 24 || info.biCompression != BI_RGB) return;
    int width = frameWidth;
    // The picture is fitted to the frame's width and, if too tall, to its height. For example,
    // 100x50 in 200x150 gives 200x100, drawn 25 pixels down.
    int height = static_cast<int>(static_cast<long long>(pictureHeight) * frameWidth / info.biWidth);
    if (height > frameHeight) {
        height = frameHeight;
        width = static_cast<int>(static_cast<long long>(info.biWidth) * frameHeight / pictureHeight);
    }
    BITMAPINFO bitmapInfo = {};
    bitmapInfo.bmiHeader = info;
    SetStretchBltMode(draw->hDC, HALFTONE);
    // The offsets centre the drawn picture inside the frame.
    StretchDIBits(draw->hDC, draw->rcItem.left + (frameWidth - width) / 2, draw->rcItem.top + (frameHeight - height) / 2,
                  width, height, 0, 0, info.biWidth, pictureHeight, file.data() + header.bfOffBits, &bitmapInfo,
                  DIB_RGB_COLORS, SRCCOPY);
}

void NextButtonClick() {
    const wiz::CheckResult result = wiz::CheckWallpaperPage(ReadWallpaperPage());
    if (!result.ok()) {
        CheckBox(Form(), result);
        return;
    }
    SendPage(links::PageFinish);
}

INT_PTR CALLBACK WallpaperTaskProc(HWND form, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_WP_BROWSE: SendPage(links::PageBrowseWallpaperFolder); return TRUE;
        case IDC_WP_RANDOM: RandomClick(); return TRUE;
        case IDC_WP_SET_NOW: SetNowClick(); return TRUE;
        case IDC_WP_FOLDER:
            // This runs on every keystroke, but ShowFolder ignores text that is not a folder, so
            // the list keeps its last contents.
            if (HIWORD(wParam) == EN_CHANGE) ShowFolder(GetText(form, IDC_WP_FOLDER));
            return TRUE;
        case IDC_WP_FILES:
            if (HIWORD(wParam) == LBN_SELCHANGE) FilesChange();
            return TRUE;
        default: return KindPageCommand(form, LOWORD(wParam), NextButtonClick);
        }
    case WM_DRAWITEM:
        // For WM_DRAWITEM, wParam carries the control's ID.
        if (wParam == IDC_WP_PREVIEW) {
            DrawPreview(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE: CloseForm(form); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

bool CreateWallpaperForm() {
    MutableForms().wallpaper = MakeForm(pell::FormId::WallpaperTask, "TQVWallpaperTask", IDD_TQVWALLPAPERTASK, WallpaperTaskProc);
    return Form() != nullptr;
}

wiz::WallpaperPage ReadWallpaperPage() {
    wiz::WallpaperPage page;
    page.folder = GetText(Form(), IDC_WP_FOLDER);
    page.file = SelectedPicture();
    page.random = Checked(Form(), IDC_WP_RANDOM);
    page.proportionalOnly = Checked(Form(), IDC_WP_PROPORTIONAL);
    return page;
}

void WriteWallpaperPage(const wiz::WallpaperPage& page) {
    SetText(Form(), IDC_WP_FOLDER, page.folder);
    // ShowFolder leaves the list alone for a non-folder, so it is emptied here so no old folder's
    // pictures stay.
    if (!IsFolder(page.folder)) ListBoxFill(Form(), IDC_WP_FILES, {});
    ShowFolder(page.folder);
    const int index = static_cast<int>(
        SendDlgItemMessageA(Form(), IDC_WP_FILES, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(page.file.c_str())));
    // LB_FINDSTRINGEXACT with -1 searches the whole list and gives LB_ERR, which is -1, when the
    // name is missing, which clears the selection. An empty name clears it explicitly.
    SendDlgItemMessageA(Form(), IDC_WP_FILES, LB_SETCURSEL, page.file.empty() ? -1 : index, 0);
    SetChecked(Form(), IDC_WP_RANDOM, page.random);
    SetChecked(Form(), IDC_WP_PROPORTIONAL, page.proportionalOnly);
    RandomClick();
    // These bring the enabled states and the preview in line with the values just written.
    FilesChange();
}

void SetWallpaperFolder(const std::string& folder) {
    // An empty folder, such as from a cancelled folder choice, changes nothing.
    if (folder.empty()) return;
    SetText(Form(), IDC_WP_FOLDER, folder);
    ShowFolder(folder);
    FilesChange();
}

}  // namespace wizard
