#include "app/pane_focus.h"

#include <windows.h>

#include <array>

#include "app/main_window.h"
#include "base/cycling.h"
#include "documents/pages.h"

void CyclePaneFocus(bool backwards) {
  EditorPage* page = CurrentPage();
  const std::array<HWND, 3> panes = {page ? page->editor : nullptr, Main().functionList, Main().outputPane};
  HWND focus = ::GetFocus();
  int current = -1;
  for (int i = 0; i < static_cast<int>(panes.size()); ++i) {
    if (panes[i] && (focus == panes[i] || ::IsChild(panes[i], focus))) current = i;
  }
  // A pane that does not exist is stepped over.
  for (size_t step = 0; step < panes.size(); ++step) {
    current = CycledIndex(current, static_cast<int>(panes.size()), backwards);
    if (!panes[current]) continue;
    if (current == 0) {
      FocusCurrentEditor();
    } else {
      ::SetFocus(panes[current]);
    }
    return;
  }
}
