// The program's dialogs: one way to show them, modal or modeless, small
// helpers to set and read their controls, and the seam through which tests
// answer a modal dialog as a user would.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

// Runs a modal dialog from the program's resources; its result, or -1 when it
// could not be shown.
INT_PTR ShowModalDialog(HWND owner, int resourceId, DLGPROC procedure, LPARAM parameter = 0);
// Creates a modeless dialog from the program's resources and shows it; none
// when it could not be made.
HWND CreateModelessDialog(HWND owner, int resourceId, DLGPROC procedure, LPARAM parameter = 0);

// Brings a dialog that is already open to the front, with the focus in its
// first control that takes it.
void ActivateDialog(HWND dialog);

void SetItemText(HWND dialog, int id, const std::wstring& text);
std::wstring ItemText(HWND dialog, int id);
void SetItemNumber(HWND dialog, int id, int value);
// The item's text as a decimal number (an optional sign and digits, nothing
// else); none when it is not one.
std::optional<int> ItemNumber(HWND dialog, int id);
void CheckItem(HWND dialog, int id, bool checked);
bool IsItemChecked(HWND dialog, int id);
void EnableItem(HWND dialog, int id, bool enabled);
// Presses a button as a click would: WM_COMMAND with BN_CLICKED.
void PressButton(HWND dialog, int id);

// Called with each modal dialog once it is up and active, in place of the
// user: it sets controls, presses buttons and must end the dialog. An empty
// answerer lets the real user answer again; the previous one is returned.
using DialogAnswerer = std::function<void(HWND dialog, int resourceId)>;
DialogAnswerer SetDialogAnswerer(DialogAnswerer answerer);
