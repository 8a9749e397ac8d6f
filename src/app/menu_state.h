// Greying and enabling the menu bar's items for a page.
#pragma once

class EditorPage;

// Save while the page is modified; Find Next and Find Previous while there is
// a find text; Undo, Redo and Paste as the page's editor allows. None means
// the current page; with no page nothing changes.
void UpdateMenuState(EditorPage* page = nullptr);
