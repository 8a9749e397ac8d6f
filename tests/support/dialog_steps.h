// Drives a modal dialog from inside its own message loop, one step at a time.
// Each step runs from a timer, which the loop only delivers once it has
// handled everything queued before it: keys and clicks sent as real input in
// one step have gone the dialog's whole way (keyboard hooks, the dialog
// manager, the controls) before the next step looks at the result.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

using DialogStep = std::function<void(HWND dialog)>;

// Starts the steps; the last one should end the dialog. A dialog still open
// a while after the last step is cancelled, so a failing test cannot hang.
void RunDialogSteps(HWND dialog, std::vector<DialogStep> steps);

// Real input, as the keyboard and mouse would give it to the window in front.
void PressKey(WORD virtualKey);
void PressKeyWith(WORD modifier, WORD virtualKey);
// A click of the left button at a point of the screen.
void ClickAt(POINT screenPoint);
