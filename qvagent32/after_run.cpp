// What follows a task's start: its after-run action on its own file or enabled flag,
// then the tasks chained to it.
#include "executor_rules.h"
#include "task_executor.h"

#include <shellapi.h>

#include <cstring>

namespace agent {
namespace {

constexpr int32_t kLogTaskNotFound = 6;
constexpr int32_t kLogAfterRunFailed = 1005;

bool MoveToTempFolder(const std::string& path) {
    char temp[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(MAX_PATH, temp);
    if (length == 0 || length > MAX_PATH) return false;
    const std::string target = std::string(temp) + std::string(FileNamePart(path));
    return MoveFileA(path.c_str(), target.c_str()) != 0;
}

}  // namespace

bool RecycleTaskFile(const std::string& path) {
    std::vector<char> from(path.begin(), path.end());
    from.push_back('\0');
    from.push_back('\0');
    SHFILEOPSTRUCTA operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.data();
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_NOERRORUI;
    return SHFileOperationA(&operation) == 0 && !operation.fAnyOperationsAborted &&
           GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

void TaskExecutor::AfterRunActions(const TaskIdentity& identity, bool succeeded) {
    const AgentTaskEntry* task = tasks_.Find(identity.Id);
    if (task == nullptr) return;  // reloaded away meanwhile
    const char action = task->AfterRunAction;
    const uint8_t condition = task->ChainCondition;
    bool fileGone = false;
    switch (action) {
    case rec::AfterRunDeleteFile:
    case rec::AfterRunRecycleFile:
    case rec::AfterRunMoveToTemp: {
        bool done = false;
        if (action == rec::AfterRunDeleteFile) done = DeleteFileA(identity.Path.c_str()) != 0;
        else if (action == rec::AfterRunRecycleFile) done = RecycleTaskFile(identity.Path);
        else done = MoveToTempFolder(identity.Path);
        if (!done) Log(identity.Name, kLogAfterRunFailed);
        fileGone = done;
        break;
    }
    case rec::AfterRunEnableTask: platform_.SetTaskEnabled(identity.Name, true); break;
    case rec::AfterRunDisableTask: platform_.SetTaskEnabled(identity.Name, false); break;
    default: break;
    }
    // The task's file is gone: the task must not stay loaded and run again from memory.
    if (fileGone) scheduler_.RequestReload();

    if (!ChainApplies(condition, succeeded)) return;
    // The chain list is read from the file as it is now; a removed file chains nothing.
    const TaskFileForRun file = ReadTaskFileForRun(identity.Path);
    if (file.status != TaskFileForRun::Status::Loaded) return;
    const rec::TaskMainPacket& main = file.decode.file.main;
    const std::string list(main.ChainedTasks, strnlen(main.ChainedTasks, sizeof(main.ChainedTasks)));
    for (const std::string& name : SplitChainNames(list)) tasks_.MarkAllRunNow(name);
}

bool TaskExecutor::RunTaskNow(const std::string& name) {
    if (tasks_.MarkRunNow(name)) return true;
    Log(name, kLogTaskNotFound, Quoted(name));
    return false;
}

}  // namespace agent
