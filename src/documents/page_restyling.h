// Puts changed settings into effect on every open page at once.
#pragma once

// Styles every page's editor again from the settings, in place: each page
// keeps its text, caret, selection, undo history and save point, so nothing
// looks modified and Undo still undoes the user's last edit.
void RestyleAllPages();
