// What the user (or the end of a search) does with the selected rows: open and the other
// shell verbs, copy, move, delete from disk, to the Recycle Bin or from the list.
#pragma once

#include "core/file_ops.h"
#include "core/result_model.h"
#include "core/search_engine.h"

#include <atomic>
#include <string>

namespace dunvcl {

enum class Answer { Yes, No, Cancel };
enum class ShellVerb { Open, Edit, Explore, Properties };
enum class DeleteMode { Recycle = 1, Disk = 2, List = 3 };

// Message numbers the actions show.
constexpr int kMsgAskOpen = 55;
constexpr int kMsgAskProperties = 56;
constexpr int kMsgAskExplore = 57;
constexpr int kMsgAskEdit = 58;
constexpr int kMsgMoveError = 59;
constexpr int kMsgAskDeleteFromDisk = 60;

// The user's side of the actions: questions, the shell, the status bar.
class ActionUi {
public:
    virtual ~ActionUi() = default;
    virtual Answer Ask(int message, bool withCancel) = 0;
    // Result of the shell's open; 32 or below means it could not open the file.
    virtual int ShellOpen(const std::string& path) = 0;
    virtual void ShellEdit(const std::string& path) = 0;
    virtual void ShellExplore(const std::string& folder) = 0;
    virtual void ShowProperties(const std::string& path) = 0;
    virtual void OpenWith(const std::string& path) = 0;
    virtual void Status(const std::string& text) = 0;
    virtual std::string Text(int message) = 0;
};

struct ActionContext {
    ResultModel& model;
    FileOps& ops;
    ActionUi& ui;
    const std::atomic<bool>* cancel = nullptr;  // set: the remaining files are left alone
};

// Texts of the hidden table that the actions show.
extern const char* const kDeleteErrorText;
extern const char* const kTargetRefusedText;
extern const char* const kAfterActionSkippedText;

void RunShellVerb(ActionContext& ctx, ShellVerb verb, bool ask);
void OpenSelectedWith(ActionContext& ctx);
void CopySelected(ActionContext& ctx, const std::string& folder);
void MoveSelected(ActionContext& ctx, const std::string& folder);
void DeleteSelected(ActionContext& ctx, DeleteMode mode, bool confirm, bool interactive);

// True for the codes that remove files from where they were.
bool IsDestructiveAfterAction(int32_t code);

// The action of a cleaning task on all found rows, without questions. Files are deleted,
// recycled or moved only after a search that completed; copies and removal from the list
// follow any end.
void RunAfterAction(ActionContext& ctx, int32_t code, const std::string& afterFolder, const std::string& tempFolder,
                    SearchState end);

}  // namespace dunvcl
