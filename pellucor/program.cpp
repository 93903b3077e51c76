#include "program.h"

#include "forms.h"
#include "resource.h"

namespace pell {

int RunMessageLoop() {
    HACCEL shortCuts = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAIN_ACCEL));
    HWND main = Form(FormId::Main);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        // Only the main window's own keys: Del typed in a page's box deletes no task.
        if (root == main && main != nullptr && TranslateAcceleratorA(main, shortCuts, &message)) continue;
        if (root != nullptr && IsFormWindow(root) && IsDialogMessageA(root, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    DestroyForms();
    return static_cast<int>(message.wParam);
}

}  // namespace pell
