// The result actions' file operations on the real file system, and the shell's side of
// the actions (questions, open, edit, explore, properties).
#pragma once

#include "core/file_ops.h"
#include "core/result_actions.h"
#include "win/held_tree.h"
#include "win/win_recycle.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>

namespace dunvcl {

// Opens each file once with the rights every action needs, and acts through that handle.
// Below a root, files are opened and copies made through the root's held folders, and
// moves and copies go into target folders held for the whole action.
class Win32FileOps : public FileOps {
public:
    // `roots` are the held roots of the search whose rows are acted on; without them each
    // root is resolved when first needed. The roots and the targets are pinned for as long
    // as this object lives: one action.
    explicit Win32FileOps(std::shared_ptr<HeldRoots> roots = nullptr);
    ~Win32FileOps() override;
    Win32FileOps(const Win32FileOps&) = delete;
    Win32FileOps& operator=(const Win32FileOps&) = delete;

    std::unique_ptr<OpenedFile> Open(const std::string& path) override;
    bool BindsToFolders() const override { return FolderHandlesWork(); }
    std::unique_ptr<OpenedFile> OpenBelow(const std::string& root, const std::string& path) override;
    bool FolderExists(const std::string& folder) override;
    bool MakeDir(const std::string& folder) override;
    bool HoldTarget(const std::string& folder) override;
    std::string FailureReason() const override { return reason_; }

    // The target folder (with its "\"), held and pinned since it was first named in this
    // action; nothing when it cannot be held.
    std::shared_ptr<HeldFolder> Target(const std::string& folder);

private:
    std::shared_ptr<HeldRoots> roots_;
    std::map<std::string, std::unique_ptr<HeldTree>> targets_;
    std::string reason_;
};

// Why a file another program holds open could not be removed.
extern const char* const kHeldText;
// Why a moved file's source is still listed: it goes once another program lets go.
extern const char* const kDeletePendingText;

// Why a file the system said it removed is still there.
extern const char* const kSystemKeptText;
// Why a move or copy did not reach its target.
extern const char* const kTargetTakenText;
extern const char* const kTargetDiskFullText;
extern const char* const kTargetNotHeldText;
extern const char* const kTargetSwappedText;
extern const char* const kNameLedElsewhereText;

// The open-with command for a file: the system's rundll32 by its full path, so no folder
// on the search path can stand in for it; the file is the rest of the line.
std::string OpenWithCommandLine(const std::string& path);

class Win32ActionUi : public ActionUi {
public:
    // `status` shows a text in the window's status bar.
    Win32ActionUi(HWND owner, std::function<void(const std::string&)> status);
    Answer Ask(int message, bool withCancel) override;
    int ShellOpen(const std::string& path) override;
    void ShellEdit(const std::string& path) override;
    void ShellExplore(const std::string& folder) override;
    void ShowProperties(const std::string& path) override;
    void OpenWith(const std::string& path) override;
    void Status(const std::string& text) override;
    std::string Text(int message) override;

private:
    HWND owner_;
    std::function<void(const std::string&)> status_;
};

}  // namespace dunvcl
