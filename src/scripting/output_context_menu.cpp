#include "scripting/output_context_menu.h"

#include <utility>

#include "base/menu_item.h"
#include "config/text_table.h"
#include "resources/resource_ids.h"
#include "scripting/output_pane.h"

namespace {
OutputMenuTracker& Tracker() {
  static OutputMenuTracker tracker;
  return tracker;
}

bool HasSelection(HWND pane) {
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return start != end;
}
}  // namespace

UniqueMenu BuildOutputContextMenu(bool paused, bool hasSelection) {
  UniqueMenu menu(::CreatePopupMenu());
  if (!menu) return menu;
  AppendMenuItem(menu.get(), CMD_OUTPUT_CLEAR_ALL, true, Text(TextId::IDM_OUTPUT_CLEARALL));
  if (paused) {
    AppendMenuItem(menu.get(), CMD_OUTPUT_RESUME, true, Text(TextId::IDM_OUTPUT_RESUME));
  } else {
    AppendMenuItem(menu.get(), CMD_OUTPUT_PAUSE, true, Text(TextId::IDM_OUTPUT_PAUSE));
  }
  AppendMenuItem(menu.get(), CMD_OUTPUT_COPY, hasSelection, Text(TextId::IDM_OUTPUT_COPY));
  return menu;
}

void ShowOutputContextMenu(POINT screenPoint) {
  HWND pane = OutputPaneWindow();
  if (!pane) return;
  HWND owner = ::GetAncestor(pane, GA_ROOT);
  UniqueMenu menu = BuildOutputContextMenu(IsOutputPaused(), HasSelection(pane));
  if (!menu) return;
  if (Tracker()) {
    Tracker()(menu.get(), screenPoint, owner);
    return;
  }
  ::TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, 0, owner, nullptr);
}

OutputMenuTracker SetOutputMenuTracker(OutputMenuTracker tracker) {
  return std::exchange(Tracker(), std::move(tracker));
}
