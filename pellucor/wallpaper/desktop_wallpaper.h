// Setting the desktop wallpaper: one picture, or one chosen at random from a folder
// (optionally among pictures that suit the screen), converted to a bitmap file that
// the system shows.
#pragma once

#include "wallpaper/picture.h"
#include "wallpaper/wallpaper_rules.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wallpaper {

// Everything the wallpaper touches outside its picture folder, so tests can keep the
// desktop, the registry and the documents folder of the session as they are.
struct WallpaperSystem {
    const char* optionsKey;  // HKEY_CURRENT_USER: "Wallpaper", "Wallrandom", "Wallprop", "[lastwallpaper]"
    const char* desktopKey;  // HKEY_CURRENT_USER: "WallpaperStyle", "TileWallpaper"
    std::function<std::string()> bitmapPath;  // "" when there is nowhere to save it
    std::function<bool(const std::string& bitmapPath)> showOnDesktop;
    std::function<void(int32_t& width, int32_t& height)> screenSize;
    std::function<uint32_t(uint32_t count)> random;  // uniform in 0..count-1
    std::function<void()> serveMessages;
};
// The real desktop: the "Personal" folder's "Bellomiron Wallpaper.bmp" and
// SystemParametersInfo.
WallpaperSystem DesktopSystem();

enum class WallpaperResult { Applied, NoSuchPath, NoPicture, NotAPicture, LoadFailed, SaveFailed, Busy };

WallpaperResult SetWallpaper(const std::string& path, bool random, bool proportional, const WallpaperSystem& system);
// The choice stored in the options, when all three values are there.
WallpaperResult ExecWallpaper(const WallpaperSystem& system);
// Asks the user for a picture and sets it; a cancelled dialog does nothing.
using PictureChooser = std::function<bool(HWND owner, const char* filter, std::string& path)>;
WallpaperResult ChooseWallpaper(HWND owner, const PictureChooser& choose, const WallpaperSystem& system);
bool ChoosePictureWithDialog(HWND owner, const char* filter, std::string& path);
extern const char kPictureFilter[];

// Loads a JPEG or bitmap file.
bool LoadPicture(const std::string& path, Picture& picture, std::string& error);

// Measures the named pictures of the folder and writes its "wallpaper.ini"; the number of
// records written.
int32_t CreateWallProport(const std::string& folder, const std::vector<std::string>& names,
                          std::vector<Measure>& measures, const WallpaperSystem& system);
// The records of the folder's "wallpaper.ini" when it holds exactly `names.size()` of
// them, all naming listed pictures; none otherwise.
std::vector<Measure> LoadWallProport(const std::string& folder, const std::vector<std::string>& names);

}  // namespace wallpaper
