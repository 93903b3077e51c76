// The platform's message box, file and folder dialogs and program start.
#include "window/messenger_ui.h"

namespace fernwhit {

// Only the four platform hooks are filled in here; the core's hooks keep their default-constructed
// empty std::function values.
MessengerHooks DefaultMessengerHooks() {
    MessengerHooks hooks;
    hooks.messageBox = [](HWND owner, const std::string& text, const std::string& title, UINT flags) {
        return MessageBoxA(owner, text.c_str(), title.c_str(), flags);
    };
    hooks.fileDialog = [](HWND owner, const std::string& title, bool save, std::string& path) {
        char file[MAX_PATH + 1] = {};
        OPENFILENAMEA request{};
        request.lStructSize = sizeof request;
        request.hwndOwner = owner;
        // A filter is a list of nul-separated description and pattern strings ending in two nuls;
        // the literal's own terminator supplies the last nul.
        request.lpstrFilter = "Text files (*.txt)\0*.txt\0";
        request.lpstrFile = file;
        request.nMaxFile = MAX_PATH;
        request.lpstrTitle = title.c_str();
        request.lpstrDefExt = "txt";
        // Saving asks before replacing an existing file, and opening accepts only a file that
        // exists.
        request.Flags = OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
        // A false result, including when the user cancels, leaves `path` unchanged.
        const BOOL chosen = save ? GetSaveFileNameA(&request) : GetOpenFileNameA(&request);
        if (!chosen) return false;
        path = file;
        return true;
    };
    hooks.folderDialog = [](HWND owner, const std::string& title, std::string& folder) {
        const char* chosen = ctl_BrowseDialog(title.c_str(), 0, owner);
        // A null or empty result counts as cancelled and leaves `folder` unchanged.
        if (chosen == nullptr || chosen[0] == '\0') return false;
        folder = chosen;
        return true;
    };
    hooks.execute = [](const std::string& file, const std::string& parameters, const std::string& folder) {
        ctl_ExecuteFile(file.c_str(), parameters.c_str(), folder.c_str(), SW_SHOWNORMAL);
    };
    return hooks;
}

}  // namespace fernwhit
