// The editor's context menu: the editing commands, and on a line that
// includes another script an item that opens it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "base/handles.h"

class EditorPage;

// Shows the menu at a screen point: the mouse point, or the caret's
// (CaretScreenPoint) when it is opened from the keyboard. The line under the
// point decides whether "Open Document" is offered.
void ShowEditorContextMenu(EditorPage& page, POINT screenPoint);

// The menu's items, with "Open Document" first when a name is given.
UniqueMenu BuildEditorContextMenu(const std::optional<std::string>& includedName);
