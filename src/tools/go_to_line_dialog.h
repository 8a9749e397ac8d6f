// Ctrl+G: the Go To Line dialog, a new one each time.
#pragma once

#include <windows.h>

#include <string_view>

// Opens a Go To Line dialog for the current page: its label gives the
// page's line count, its box and the status bar's first part the caret's line.
void OpenGoToLineDialog(HWND statusBar);

// A line number as typed, read the way _wtoi reads: leading blanks, an
// optional sign, decimal digits; anything else ends the number, no digits
// give 0, and a number beyond the range of int stops at its end.
int LeadingNumber(std::wstring_view text);
