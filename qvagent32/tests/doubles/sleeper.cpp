// A process for the process tests to find, re-prioritise and close: it only waits.
#include <windows.h>

int main() {
    Sleep(120000);
    return 0;
}
