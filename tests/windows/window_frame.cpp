// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

// Prints the frame of the window titled "Системы счисления" as Windows 10
// and later show it, "left,top widthxheight"; nothing when there is none.
// Their window rectangle holds resize borders on the left, the right and the
// bottom that they do not draw (Wine draws them), so those are left out, as
// Qt leaves them out of a window's frame.

#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#endif
#include <windows.h>

#include <cstdio>

int main()
{
    HWND window = FindWindowW(nullptr, L"Системы счисления");
    RECT frame;
    if (!window || !IsWindowVisible(window) || !GetWindowRect(window, &frame))
        return 1;
    const UINT dpi = GetDpiForWindow(window);
    const int border = GetSystemMetricsForDpi(SM_CXSIZEFRAME, dpi) + GetSystemMetricsForDpi(SM_CXPADDEDBORDER, dpi);
    std::printf("%ld,%ld %ldx%ld\n", frame.left + border, frame.top, frame.right - frame.left - 2 * border,
                frame.bottom - frame.top - border);
    return 0;
}
