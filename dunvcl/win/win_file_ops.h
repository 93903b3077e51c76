// The result actions' file operations on the real file system, and the shell's side of
// the actions (questions, open, edit, explore, properties).
#pragma once

#include "core/file_ops.h"
#include "core/result_actions.h"
#include "win/held_folder.h"
#include "win/win_recycle.h"

#include <windows.h>

#include <functional>
#include <map>
#include <memory>

namespace dunvcl {

// Opens each file once with the rights every action needs, and acts through that handle.
// Below a root, files are opened and copies made through held folders (kept for the
// next files of the same folders).
class Win32FileOps : public FileOps {
public:
    std::unique_ptr<OpenedFile> Open(const std::string& path) override;
    bool BindsToFolders() const override { return FolderHandlesWork(); }
    std::unique_ptr<OpenedFile> OpenBelow(const std::string& root, const std::string& path) override;
    bool FolderExists(const std::string& folder) override;
    bool MakeDir(const std::string& folder) override;
    std::string FailureReason() const override { return reason_; }

    // The folder (with its "\") below `root`, reached from the root folder by folder.
    std::shared_ptr<HeldFolder> HeldBelow(const std::string& root, const std::string& folder);
    // A target folder (with its "\"), held as the plain folder its parent lists.
    std::shared_ptr<HeldFolder> HeldTarget(const std::string& folder);

private:
    std::shared_ptr<HeldFolder> Keep(const std::string& key, std::unique_ptr<HeldFolder> folder);

    std::map<std::string, std::shared_ptr<HeldFolder>> held_;
    std::string reason_;
};

// Why a file another program holds open could not be removed.
extern const char* const kHeldText;
// Why a moved file's source is still listed: it goes once another program lets go.
extern const char* const kDeletePendingText;

// Why a file the system said it removed is still there.
extern const char* const kSystemKeptText;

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
