#include "scripting/scripting_page_listener.h"

#include <string>

#include "config/text_table.h"
#include "documents/editor_page.h"
#include "documents/page_events.h"
#include "scripting/output_report.h"
#include "scripting/script_reload.h"
#include "scripting/test_client.h"

namespace {
class Listener final : public PageListener {
 public:
  void PageOpened(EditorPage& page) override {
    if (!IsTestClientMode() || !page.path) return;
    TestClientLoadScript(*page.path, [path = *page.path](bool added) {
      if (added) ReportOutput(Text(TextId::IDS_SCRIPT_ENGINE_LOADED), path);
    });
  }

  // The page is still whole; its path is copied for the removal, which may
  // be held back until after the page has gone.
  void PageClosing(EditorPage& page) override {
    if (!IsTestClientMode() || !page.path) return;
    TestClientRemoveScript(*page.path, [path = *page.path](bool removed) {
      if (removed) ReportOutput(Text(TextId::IDS_SCRIPT_ENGINE_REMOVED_TEST), path);
    });
  }

  // Never raised while the main window closes.
  void PageSaved(EditorPage& page) override {
    if (page.path) ReloadScript(*page.path);
  }
};
}  // namespace

PageListener& ScriptingPageListener() {
  static Listener listener;
  return listener;
}
