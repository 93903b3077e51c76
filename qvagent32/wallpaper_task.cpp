// The wallpaper task: the choice goes into the options, and the main program applies it.
#include "links/links.h"
#include "records/registry_names.h"
#include "task_executor.h"

#include "control/control.hpp"

namespace agent {

void ApplyWallpaperTask(ExecutorPlatform& platform, const std::string& path, bool random, bool proportional) {
    {
        ctl::RegKey options(HKEY_CURRENT_USER, rec::reg::kOptionsKey, true);
        options.WriteString(rec::reg::kWallpaperValue, path);
        options.WriteBool(rec::reg::kWallRandomValue, random);
        options.WriteBool(rec::reg::kWallProportionalValue, proportional);
    }
    platform.NotifyMainProgram(links::CmdApplyWallpaper, 0, links::kVerbApplyWallpaper);
}

}  // namespace agent
