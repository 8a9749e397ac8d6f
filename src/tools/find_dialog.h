// Ctrl+F, F3 and Shift+F3: the Find dialog and repeating its search.
#pragma once

#include <windows.h>

// Opens the Find dialog for the current page; when it is open already, brings
// it to the front with the focus in its box, as it was.
void OpenFindDialog();
// The open Find dialog, or none.
HWND FindDialogWindow();

// F3 (downwards) and Shift+F3 (upwards): the Find state's search on the
// current page, whose direction stays as set here until the next search.
// "Cannot find" is owned by the main window.
void FindAgain(bool upwards);
