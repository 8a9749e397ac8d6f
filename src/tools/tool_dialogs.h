// What the Find, Replace and Go To Line dialogs share: the dialog the message
// loop gives Tab, Enter and Escape to, and their texts from the text table.
#pragma once

#include <windows.h>

#include <span>

#include "config/text_table.h"

// Keeps `activeDialog` on the tool dialog the user works in: it becomes the
// active dialog when it is set up or activated, and stops being it when it is
// hidden or destroyed. Called from the dialog procedure with every message.
void FollowActiveDialog(HWND dialog, UINT message, WPARAM wParam);

// A control and the row of the text table it shows.
struct DialogText {
  int control;
  TextId text;
};

// Sets the dialog's title and its controls' texts from the text table, so a
// prompts file translates them.
void SetDialogTexts(HWND dialog, TextId title, std::span<const DialogText> texts);
