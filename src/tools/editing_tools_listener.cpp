#include "tools/editing_tools_listener.h"

#include "documents/pages.h"
#include "tools/auto_indent.h"
#include "tools/replace_dialog.h"

namespace {
class EditingTools : public PageListener {
 public:
  void CharAdded(EditorPage&, int character) override {
    // The indentation follows the script the user is typing in, the current one.
    EditorPage* current = CurrentPage();
    if (current && current->editor) AutoIndent(current->sci, character);
  }
  void PageDestroying(EditorPage& page) override { ForgetReplaceTarget(page); }
};
}  // namespace

PageListener& EditingToolsPageListener() {
  static EditingTools listener;
  return listener;
}
