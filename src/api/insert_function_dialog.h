// The Insert Function dialog: the user looks a function of the API database
// up, reads its description and parameters, types a value for each parameter
// and inserts the finished call at the caret of the current script. Modeless
// and owned by the main window; at most one is open.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "api/api_database.h"

// A composed call is at most this long; a longer one is not inserted.
inline constexpr size_t kMaxCallLength = 259;

// Opens the dialog, with the 8-bit search text when one is given (the
// functions whose names contain it are listed). An open dialog is only
// brought forward, with its own search text and values.
void OpenInsertFunctionDialog(HWND owner, const std::optional<std::string>& searchText);
// Shift+F2: the same with the word around the caret of the current page.
void OpenInsertFunctionDialogForWord(HWND owner);
// The open dialog, or none.
HWND InsertFunctionDialogWindow();
// Destroys the open dialog, as Cancel does.
void CloseInsertFunctionDialog();

// The call the dialog inserts for a function: its name, then in parentheses
// each parameter's value where it has one and its name otherwise, separated
// by ", " ("()" without parameters). Values go in as typed.
std::wstring ComposeCallText(const UserData& function);
// The same within the length limit; none when it would be longer.
std::optional<std::wstring> ComposeCall(const UserData& function);
