// TQVClockTask, the page of an alarm clock.
#include "wizard/forms_internal.h"

#include "links/links.h"
#include "wizard_ids.h"

namespace wizard {

namespace {

HWND Form() { return GetForms().clock; }

void NextButtonClick() { SendPage(links::PageFinish); }

INT_PTR CALLBACK ClockTaskProc(HWND form, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return FALSE;
    case WM_COMMAND: return KindPageCommand(form, LOWORD(wParam), NextButtonClick);
    case WM_CLOSE: CloseForm(form); return TRUE;
    default: return FALSE;
    }
}

// Reads hour, minute and second from the edits at first, first + 2 and first + 4, with 0 as the
// fallback value. The odd ids in between are the matching spin controls.
wiz::ClockTime ReadTime(int first) {
    return {GetNumber(Form(), first, 0), GetNumber(Form(), first + 2, 0), GetNumber(Form(), first + 4, 0)};
}

void WriteTime(int first, const wiz::ClockTime& time) {
    SetNumber(Form(), first, time.hour);
    SetNumber(Form(), first + 2, time.minute);
    SetNumber(Form(), first + 4, time.second);
}

}  // namespace

bool CreateClockForm() {
    MutableForms().clock = MakeForm(pell::FormId::ClockTask, "TQVClockTask", IDD_TQVCLOCKTASK, ClockTaskProc);
    if (Form() == nullptr) return false;
    for (int first : {IDC_AL_BEGIN_FIRST, IDC_AL_END_FIRST}) {
        // Both the begin and end times get spin ranges of 0 to 23 for hours and 0 to 59 for
        // minutes and seconds.
        SetSpinRange(Form(), first + 1, 0, 23);
        SetSpinRange(Form(), first + 3, 0, 59);
        SetSpinRange(Form(), first + 5, 0, 59);
    }
    return true;
}

wiz::AlarmPage ReadAlarmPage() {
    wiz::AlarmPage page;
    page.begin = ReadTime(IDC_AL_BEGIN_FIRST);
    page.end = ReadTime(IDC_AL_END_FIRST);
    page.device = RadioChoice(Form(), IDC_AL_DEVICE_FIRST, 3);
    // When no device button is chosen, the third one (index 2) is used.
    if (page.device < 0) page.device = 2;
    return page;
}

void WriteAlarmPage(const wiz::AlarmPage& page) {
    WriteTime(IDC_AL_BEGIN_FIRST, page.begin);
    WriteTime(IDC_AL_END_FIRST, page.end);
    // Writes the times and the chosen device back, in the reverse of ReadAlarmPage.
    SetRadioChoice(Form(), IDC_AL_DEVICE_FIRST, 3, page.device);
}

}  // namespace wizard
