/*
 * Carries out the executors' platform calls on the real machine. File checks, sounds, program
 * starts and shutdowns go straight to Windows or to control's exports. Logging, task switching,
 * the main-program link and the clock are forwarded to the hooks given at construction. A missing
 * hook makes SetTaskEnabled and WriteLogLine do nothing and NotifyMainProgram return false, and
 * Now falls back to the local clock, so a composition may leave any hook empty.
 */
#include "system_platform.h"

#include "control/control.hpp"
#include "executor_rules.h"

#include <mmsystem.h>

namespace agent {

SystemExecutorPlatform::SystemExecutorPlatform(std::string osFamily, std::string windowsFolder, PlatformHooks hooks)
    : osFamily_(std::move(osFamily)), windowsFolder_(std::move(windowsFolder)), hooks_(std::move(hooks)) {}

bool SystemExecutorPlatform::FileExists(const std::string& path) {
    // An empty path is false at once; a directory of that name also counts as no file, so only a
    // real file passes.
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void SystemExecutorPlatform::PlaySoundFile(const std::string& path) {
    // Asynchronous and without waiting, so the call returns at once; when the sound cannot be
    // started, a default beep is given instead.
    if (!PlaySoundA(path.c_str(), nullptr, SND_ASYNC | SND_NOWAIT | SND_FILENAME)) MessageBeep(0);
}

int32_t SystemExecutorPlatform::ExecuteFile(const std::string& file, const std::string& parameters,
                                            const std::string& folder, int32_t showCommand) {
    return ctl_ExecuteFile(file.c_str(), parameters.c_str(), folder.c_str(), showCommand);
}

std::string SystemExecutorPlatform::SystemErrorText(int32_t code) {
    // Zero-filled, with one character held back from FormatMessageA, so the text always ends in a
    // NUL and stays empty when the lookup fails.
    char text[501] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(code), 0,
                   text, sizeof(text) - 1, nullptr);
    return text;
}

void SystemExecutorPlatform::ShutDown(bool force, uint8_t mode) {
    ctl_ShutDown(force ? 1 : 0, mode, ctl::Lp(osFamily_).get(), ctl::Lp(windowsFolder_).get());
}

std::string SystemExecutorPlatform::KindName(int32_t kind) {
    ctl::Out256 out;
    // Asks control's GetNewMode export for the name of the kind's keyword, passing "english"
    // along, and returns what it wrote.
    ctl_GetNewMode(out.get(), ctl::Lp(KindKeyword(kind)).get(), ctl::Lp("english").get(), 0, nullptr);
    return out.str();
}

bool SystemExecutorPlatform::NotifyMainProgram(int32_t command, int32_t argument, const char* verb) {
    return hooks_.notifyMainProgram && hooks_.notifyMainProgram(command, argument, verb);
}

void SystemExecutorPlatform::SetTaskEnabled(const std::string& name, bool enabled) {
    if (hooks_.setTaskEnabled) hooks_.setTaskEnabled(name, enabled);
}

void SystemExecutorPlatform::WriteLogLine(const std::string& section, int32_t number, const std::string& extra) {
    if (hooks_.writeLogLine) hooks_.writeLogLine(section, number, extra);
}

ClockTime SystemExecutorPlatform::Now() { return hooks_.now ? hooks_.now() : LocalClockTime(); }

ClockTime LocalClockTime() {
    SYSTEMTIME local;
    GetLocalTime(&local);
    ClockTime time;
    time.year = local.wYear;
    time.month = local.wMonth;
    time.day = local.wDay;
    time.hour = local.wHour;
    time.minute = local.wMinute;
    time.second = local.wSecond;
    time.millisecond = local.wMilliseconds;
    return time;
}

}  // namespace agent
