/*
 * Actions on the result rows: each reads the selection by path from ResultModel and works through
 * the FileOps and ActionUi interfaces held in ActionContext. Copy and move first validate, create
 * and hold the target folder. Moves and deletes then remove the rows of files that went, and
 * unselect and report those that did not. Disk deletes are started in batches and confirmed by
 * Settle, and RunAfterAction selects every row and sends a task code to the same functions without
 * questions. Cancellation is polled before each file.
 */
#include "core/result_actions.h"

#include "core/paths.h"

#include <memory>
#include <vector>

namespace dunvcl {

const char* const kDeleteErrorText = "Error at deleting a file";
const char* const kTargetRefusedText = "The target folder is not a full path";
const char* const kAfterActionSkippedText = "The search did not complete: the action after it was skipped";

namespace {

// With no cancel flag, the action always runs to its end.
bool Cancelled(const ActionContext& ctx) { return ctx.cancel != nullptr && ctx.cancel->load(); }

int AskMessage(ShellVerb verb) {
    switch (verb) {
        case ShellVerb::Open: return kMsgAskOpen;
        case ShellVerb::Properties: return kMsgAskProperties;
        case ShellVerb::Explore: return kMsgAskExplore;
        case ShellVerb::Edit: return kMsgAskEdit;
    }
    // Reached only for a value outside the enum.
    return kMsgAskOpen;
}

// The target folder with its "\", created when missing and held for the action; empty
// when it cannot be used.
std::string PrepareFolder(ActionContext& ctx, const std::string& folder) {
    const std::string target = WithTrailingSlash(folder);
    // Validation comes before any folder is created, so a relative, wildcard or "."/".." target
    // never makes a folder. An empty text is refused even though WithTrailingSlash would turn it
    // into "\".
    if (folder.empty() || !IsAbsolutePath(target) || HasWildcard(target) || HasDotSegment(target)) return {};
    if (!ctx.ops.FolderExists(target) && !ctx.ops.MakeDir(target)) return {};
    if (!ctx.ops.HoldTarget(target)) return {};
    return target;
}

std::string NameOf(const std::string& path) { return SplitPath(path).name; }

// The error text with the file, and the reason when the operation gave one.
std::string FailureText(const std::string& why, const std::string& text, const std::string& path) {
    // For example, text "Error at deleting a file", path "C:\x\a.txt" and reason "R" give "Error
    // at deleting a file a.txt: R". With no reason, the colon part is left off.
    return text + " " + NameOf(path) + (why.empty() ? std::string() : ": " + why);
}

// Why the action on `file` (nothing when it could not be opened) failed.
std::string ReasonOf(const ActionContext& ctx, const std::unique_ptr<OpenedFile>& file) {
    // A file that could not be opened has no reason of its own, so the reason FileOps gives is
    // used.
    return file ? file->FailureReason() : ctx.ops.FailureReason();
}

// Deletes started but not yet seen through: their rows wait for the check.
struct StartedDelete {
    std::string path;
    std::unique_ptr<OpenedFile> file;
};
// How many deletes are started before their names are checked all at once.
constexpr std::size_t kDeleteBatch = 256;

void Settle(ActionContext& ctx, std::vector<StartedDelete>& started) {
    // Each started delete is finished here. A finished one loses its row, and a failed one keeps
    // its row, unselected, and is reported. The vector is cleared so the caller can keep filling
    // it.
    for (StartedDelete& s : started) {
        if (s.file->FinishDelete()) {
            ctx.model.RemovePath(s.path);
        } else {
            ctx.model.UnselectPath(s.path);
            ctx.ui.Status(FailureText(s.file->FailureReason(), kDeleteErrorText, s.path));
        }
    }
    started.clear();
}

}  // namespace

void RunShellVerb(ActionContext& ctx, ShellVerb verb, bool ask) {
    if (ctx.model.Size() == 0) return;
    std::vector<std::string> paths = ctx.model.SelectedPaths();
    if (paths.empty()) return;
    // The question is asked only for more than one file. No keeps just the first selected path,
    // and Cancel does nothing.
    if (ask && paths.size() > 1) {
        const Answer answer = ctx.ui.Ask(AskMessage(verb), true);
        if (answer == Answer::Cancel) return;
        if (answer == Answer::No) paths.resize(1);
    }
    for (const std::string& path : paths) {
        switch (verb) {
            case ShellVerb::Open:
                // A shell result of 32 or below falls back to the open-with dialog for that file.
                if (ctx.ui.ShellOpen(path) < 32) ctx.ui.OpenWith(path);
                break;
            case ShellVerb::Edit: ctx.ui.ShellEdit(path); break;
            // Explore opens the folder holding the file, not the file.
            case ShellVerb::Explore: ctx.ui.ShellExplore(SplitPath(path).folder); break;
            case ShellVerb::Properties: ctx.ui.ShowProperties(path); break;
        }
    }
}

void OpenSelectedWith(ActionContext& ctx) {
    for (const std::string& path : ctx.model.SelectedPaths()) ctx.ui.OpenWith(path);
}

void CopySelected(ActionContext& ctx, const std::string& folder) {
    if (ctx.model.Size() == 0) return;
    const std::string target = PrepareFolder(ctx, folder);
    // An unusable target ends the copy without a message, unlike a move.
    if (target.empty()) return;
    for (const std::string& path : ctx.model.SelectedPaths()) {
        if (Cancelled(ctx)) return;
        // Files that cannot be opened are passed over, and copied rows stay listed and selected.
        if (std::unique_ptr<OpenedFile> file = ctx.ops.Open(path)) file->CopyTo(target + NameOf(path));
    }
}

void MoveSelected(ActionContext& ctx, const std::string& folder) {
    if (ctx.model.Size() == 0) return;
    const std::string target = PrepareFolder(ctx, folder);
    if (target.empty()) {
        // The refusal is shown only when something was selected to move.
        if (ctx.model.HasSelection()) ctx.ui.Status(kTargetRefusedText);
        return;
    }
    // The paths are taken once: rows found later, or a list refilled meanwhile, are not
    // touched.
    for (const std::string& path : ctx.model.SelectedPaths()) {
        if (Cancelled(ctx)) return;
        std::unique_ptr<OpenedFile> file = ctx.ops.Open(path);
        if (file && file->MoveTo(target + NameOf(path))) {
            ctx.model.RemovePath(path);
        } else {
            // A failed row stays in the list but leaves the selection, and its reason goes to the
            // status bar.
            ctx.model.UnselectPath(path);
            ctx.ui.Status(FailureText(ReasonOf(ctx, file), ctx.ui.Text(kMsgMoveError), path));
        }
    }
}

void DeleteSelected(ActionContext& ctx, DeleteMode mode, bool confirm, bool interactive) {
    if (ctx.model.Size() == 0) return;
    const std::vector<std::string> paths = ctx.model.SelectedPaths();
    // Only disk deletes ask, and only when something is selected. Any answer but Yes ends the
    // action.
    if (confirm && mode == DeleteMode::Disk && !paths.empty() &&
        ctx.ui.Ask(kMsgAskDeleteFromDisk, false) != Answer::Yes)
        return;
    std::vector<StartedDelete> started;
    for (const std::string& path : paths) {
        // This uses break, not return, because deletes already started must still be settled
        // below.
        if (Cancelled(ctx)) break;
        // Removing from the list needs no file, so done starts true and nothing is opened.
        bool done = mode == DeleteMode::List;
        std::unique_ptr<OpenedFile> file;
        if (!done) file = ctx.ops.Open(path);
        // A started disk delete waits in the batch, and 256 waiting deletes are settled at once.
        // So 600 files settle after 256, after 512, and the last 88 at the end.
        if (file && mode == DeleteMode::Disk && file->StartDelete()) {
            started.push_back({path, std::move(file)});
            if (started.size() >= kDeleteBatch) Settle(ctx, started);
            continue;
        }
        if (file && mode == DeleteMode::Recycle) done = file->Recycle(interactive);
        // A disk delete whose open or start failed, and a recycle that failed, arrive here with
        // done false.
        if (done) {
            ctx.model.RemovePath(path);
        } else {
            ctx.model.UnselectPath(path);
            ctx.ui.Status(FailureText(ReasonOf(ctx, file), kDeleteErrorText, path));
        }
    }
    // Settles the last partial batch, after a cancel as well.
    Settle(ctx, started);
}

bool IsDestructiveAfterAction(int32_t code) {
    // kAfterRemoveFromList is not among these codes, since it changes only the list.
    return code == kAfterDeleteFromDisk || code == kAfterRecycle || code == kAfterMoveToTemp ||
           code == kAfterMoveToFolder;
}

void RunAfterAction(ActionContext& ctx, int32_t code, const std::string& afterFolder, const std::string& tempFolder,
                    SearchState end) {
    // After any end but Completed, a destructive code only reports, and nothing is selected.
    if (IsDestructiveAfterAction(code) && end != SearchState::Completed) {
        ctx.ui.Status(kAfterActionSkippedText);
        return;
    }
    // Every action below works on the selection, so all rows are selected first, even for an
    // unknown code.
    ctx.model.SelectAll();
    switch (code) {
        // Passing confirm and interactive as false means no question is asked.
        case kAfterDeleteFromDisk: DeleteSelected(ctx, DeleteMode::Disk, false, false); break;
        case kAfterRecycle: DeleteSelected(ctx, DeleteMode::Recycle, false, false); break;
        case kAfterRemoveFromList: DeleteSelected(ctx, DeleteMode::List, false, false); break;
        case kAfterCopyToTemp: CopySelected(ctx, tempFolder); break;
        case kAfterCopyToFolder: CopySelected(ctx, afterFolder); break;
        case kAfterMoveToTemp: MoveSelected(ctx, tempFolder); break;
        case kAfterMoveToFolder: MoveSelected(ctx, afterFolder); break;
        default: break;  // an unknown code does nothing
    }
}

}  // namespace dunvcl
