// The wallpaper task: the choice goes into the options, and the main program applies it.
#include "links/links.h"
#include "task_executor.h"

#include "control/control.hpp"

namespace agent {

void ApplyWallpaperTask(ExecutorPlatform& platform, const std::string& path, bool random, bool proportional) {
    {
        ctl::RegKey options(HKEY_CURRENT_USER, "\\Software\\Corvel Corporation\\Bellomiron\\Options", true);
        options.WriteString("Wallpaper", path);
        options.WriteBool("Wallrandom", random);
        options.WriteBool("Wallprop", proportional);
    }
    platform.NotifyMainProgram(links::CmdApplyWallpaper, 0, links::kVerbApplyWallpaper);
}

}  // namespace agent
