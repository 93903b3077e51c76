/*
 * Creates each form from its dialog template and records its window in a table indexed by FormId.
 * It also offers the show, hide, placement and lookup helpers the rest of the program uses. A
 * form's class is registered just before its dialog is created, because the template names that
 * class. Slots stay nullptr for forms never created, and every lookup here allows for that.
 * DestroyForms empties the table at the end of the run.
 */
#include "forms.h"

#include "resource.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pell {
namespace {

// One slot per FormId. A slot is nullptr until CreateForm succeeds for that id, and again after
// DestroyForms.
std::array<HWND, static_cast<size_t>(FormId::Count)> forms{};

bool RegisterFormClass(HINSTANCE instance, const char* className) {
    WNDCLASSEXA existing = {};
    existing.cbSize = sizeof(existing);
    // An already registered class counts as success, so creating a second form with the same class
    // does not fail on a duplicate registration.
    if (GetClassInfoExA(instance, className, &existing)) return true;
    WNDCLASSEXA cls = {};
    cls.cbSize = sizeof(cls);
    // DefDlgProcA with DLGWINDOWEXTRA bytes is what a custom class named in a dialog template
    // needs for CreateDialogParam to run it as a dialog.
    cls.lpfnWndProc = DefDlgProcA;
    cls.cbWndExtra = DLGWINDOWEXTRA;
    cls.hInstance = instance;
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // Every form shows the program's own icon (the system's when a test program lacks it).
    cls.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_MAIN));
    if (cls.hIcon == nullptr) cls.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = className;
    return RegisterClassExA(&cls) != 0;
}

}  // namespace

bool CreateForm(FormId id, const FormSpec& spec) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!RegisterFormClass(instance, spec.className)) return false;
    // Created without owner; ShowAppTitle may later give it one.
    HWND window = CreateDialogParamA(instance, MAKEINTRESOURCEA(spec.templateId), nullptr, spec.procedure, 0);
    if (window == nullptr) return false;
    // A failed creation returns before this point and leaves the slot as it was.
    forms[static_cast<size_t>(id)] = window;
    return true;
}

HWND Form(FormId id) { return forms[static_cast<size_t>(id)]; }

bool FormVisible(FormId id) {
    HWND window = Form(id);
    return window != nullptr && IsWindowVisible(window);
}

bool AnyDialogVisible() {
    for (std::size_t i = 0; i < forms.size(); ++i) {
        // The main window is left out, so this answers whether some dialog is open over it.
        if (static_cast<FormId>(i) != FormId::Main && forms[i] != nullptr && IsWindowVisible(forms[i])) return true;
    }
    return false;
}

void ShowForm(FormId id) {
    if (HWND window = Form(id)) {
        ShowWindow(window, SW_SHOW);
        // Brings the form to the foreground as well as showing it.
        SetForegroundWindow(window);
    }
}

void HideForm(FormId id) {
    if (HWND window = Form(id)) ShowWindow(window, SW_HIDE);
}

void ShowFormAt(FormId id, HWND placeOf) {
    HWND window = Form(id);
    if (window == nullptr) return;
    RECT place;
    // Only the position is copied and the form keeps its size. A null or unmeasurable reference
    // window leaves the form where it was.
    if (placeOf != nullptr && GetWindowRect(placeOf, &place))
        SetWindowPos(window, nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowForm(id);
}

void CenterOnScreen(HWND window) {
    RECT rect;
    if (window == nullptr || !GetWindowRect(window, &rect)) return;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // Uses the primary screen's size. Example: a 400x300 window on a 1024x768 screen goes to left
    // 312, top 234.
    const int left = GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
    const int top = GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CenterOn(HWND window, HWND owner) {
    RECT rect;
    RECT area;
    if (window == nullptr || !GetWindowRect(window, &rect)) return;
    // A hidden, minimised or unmeasurable owner gives no useful middle, so the window is centred
    // on the screen instead.
    if (owner == nullptr || !IsWindowVisible(owner) || IsIconic(owner) || !GetWindowRect(owner, &area)) {
        CenterOnScreen(window);
        return;
    }
    const int width = static_cast<int>(rect.right - rect.left);
    const int height = static_cast<int>(rect.bottom - rect.top);
    // Example for the clamping below: a 300-wide window whose owner's middle is x=50 would start
    // at -100 and is clamped to 0. The max(0, ...) keeps the upper bound no lower than 0 when the
    // window is wider than the screen, since clamp needs low <= high.
    const int middleX = static_cast<int>(area.left + area.right) / 2;
    const int middleY = static_cast<int>(area.top + area.bottom) / 2;
    // Kept on the screen when the owner is near its edge.
    const int left = std::clamp(middleX - width / 2, 0,
                                std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
    const int top = std::clamp(middleY - height / 2, 0,
                               std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool IsFormWindow(HWND window) {
    for (HWND form : forms)
        if (form != nullptr && form == window) return true;
    return false;
}

void DestroyForms() {
    for (HWND& form : forms) {
        // IsWindow skips a form that is already destroyed; every slot is cleared either way.
        if (form != nullptr && IsWindow(form)) DestroyWindow(form);
        form = nullptr;
    }
}

std::string WindowText(HWND window) {
    if (window == nullptr) return {};
    const int length = GetWindowTextLengthA(window);
    // Zero-filled with room beyond the length, so the buffer stays null-terminated; at most length
    // characters are read into it.
    std::vector<char> text(static_cast<size_t>(length) + 2, '\0');
    GetWindowTextA(window, text.data(), length + 1);
    // Building the string from data() stops at the first null, so no padding is kept.
    return text.data();
}

std::string DialogView::Text(int id) const { return WindowText(Item(id)); }
void DialogView::SetText(int id, const std::string& text) const { SetDlgItemTextA(dialog_, id, text.c_str()); }
// A three-state box in its indeterminate state counts as unchecked.
bool DialogView::Checked(int id) const { return IsDlgButtonChecked(dialog_, id) == BST_CHECKED; }
void DialogView::SetChecked(int id, bool checked) const {
    CheckDlgButton(dialog_, id, checked ? BST_CHECKED : BST_UNCHECKED);
}
void DialogView::Enable(int id, bool enabled) const { EnableWindow(Item(id), enabled ? TRUE : FALSE); }

}  // namespace pell
