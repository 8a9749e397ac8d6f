// The one way the program shows the system's colour chooser. Tests install an
// answerer that fills the CHOOSECOLORW as the user would have.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <functional>

// Returns true when the user confirmed a colour (rgbResult, and the custom
// colours the chooser keeps, filled).
using ColourDialogAnswerer = std::function<bool(CHOOSECOLORW&)>;

bool ShowColourDialog(CHOOSECOLORW& request);
ColourDialogAnswerer SetColourDialogAnswerer(ColourDialogAnswerer answerer);
