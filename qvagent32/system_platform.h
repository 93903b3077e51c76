// The executors' platform on a real system: control's exports and the system calls.
// What belongs to other parts of the agent (the event log, the task index, the link to
// the main program, the clock) comes in as hooks from the composition.
#pragma once

#include "task_executor.h"

#include <functional>

namespace agent {

struct PlatformHooks {
    std::function<void(const std::string& section, int32_t number, const std::string& extra)> writeLogLine;
    std::function<void(const std::string& name, bool enabled)> setTaskEnabled;
    std::function<bool(int32_t command, int32_t argument, const char* verb)> notifyMainProgram;
    std::function<ClockTime()> now;
};

class SystemExecutorPlatform : public ExecutorPlatform {
public:
    SystemExecutorPlatform(std::string osFamily, std::string windowsFolder, PlatformHooks hooks);

    bool FileExists(const std::string& path) override;
    void PlaySoundFile(const std::string& path) override;
    int32_t ExecuteFile(const std::string& file, const std::string& parameters, const std::string& folder,
                        int32_t showCommand) override;
    std::string SystemErrorText(int32_t code) override;
    void ShutDown(bool force, uint8_t mode) override;
    std::string KindName(int32_t kind) override;
    bool NotifyMainProgram(int32_t command, int32_t argument, const char* verb) override;
    void SetTaskEnabled(const std::string& name, bool enabled) override;
    void WriteLogLine(const std::string& section, int32_t number, const std::string& extra) override;
    ClockTime Now() override;

private:
    std::string osFamily_;
    std::string windowsFolder_;
    PlatformHooks hooks_;
};

// The local time as the scheduler reads it.
ClockTime LocalClockTime();

}  // namespace agent
