// Ends the game's session as Windows does at logoff or shutdown: WM_QUERYENDSESSION, then
// WM_ENDSESSION, sent to the window captioned 카루빈 (windows_program_test.py runs it).
// Exit code 0 when the window agreed to end, 1 when there is no such window.
#include <windows.h>

int main() {
    HWND window = FindWindowW(nullptr, L"카루빈");
    if (window == nullptr) return 1;
    const LRESULT agreed = SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    SendMessageW(window, WM_ENDSESSION, agreed != 0 ? TRUE : FALSE, ENDSESSION_LOGOFF);
    return agreed != 0 ? 0 : 2;
}
