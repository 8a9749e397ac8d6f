// The Options dialog: the declared settings as a two-column list whose values
// are edited in place (an edit box for text, ON/OFF and colour drop-downs),
// written back to the settings file with OK. The dialog changes no editor;
// whoever opens it restyles the pages when it returns true.
#pragma once

#include <windows.h>

// Runs the dialog, owned by `owner`; true when it was closed with OK.
bool OpenOptionsDialog(HWND owner);
