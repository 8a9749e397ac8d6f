#include "documents/page_restyling.h"

#include "base/process_state.h"
#include "config/editor_styling.h"
#include "documents/editor_page.h"

void RestyleAllPages() {
  for (EditorPage* page = FirstPage(); page; page = page->NextPage()) {
    if (!page->editor) continue;
    Editor& sci = page->sci;
    ApplyEditorSettings(sci);
    // A new editor has no line-number margin; styling leaves the margin as
    // it is when the numbers are off, so an existing one is hidden here.
    if (!Styling().lineNumbersEnabled && !IsClosing()) sci.SetMarginWidthN(0, 0);
    // Settings files keep the colouring they were opened with.
    if (page->content != PageContent::Script && !IsClosing()) {
      sci.UsePropertiesLexer();
      sci.Colourise(0, -1);
    }
  }
}
