#include "packaging/encrypt_script.h"

#include <windows.h>

#include <optional>
#include <string>

#include "base/message_box.h"
#include "config/text_table.h"
#include "documents/pages.h"
#include "packaging/packaging_rules.h"
#include "packaging/script_copy_dialog.h"
#include "scripting/engine_library.h"

namespace {
void Tell(const std::wstring& text) { ShowMessageBox(Pages().owner, text, Text(TextId::APP_NAME), MB_OK); }
}  // namespace

void EncryptScript() {
  EditorPage* page = CurrentPage();
  if (!page) return;
  if (!page->path) {
    Tell(Text(TextId::IDS_FILE_NOTSAVED_ENCRYPT));
    return;
  }
  if (page->modified) {
    Tell(Text(TextId::IDS_FILE_CHANGED_ENCRYPT));
    return;
  }
  // Copied: the page could go while the dialog or the library runs.
  const std::wstring source = *page->path;
  const std::optional<std::wstring> destination = AskCopyDestination(Text(TextId::IDS_SAVE_FILE_ENCRYPTED));
  if (!destination) return;
  if (IsSamePathIgnoringCase(*destination, source)) {
    // The plain text would be gone otherwise. A failed copy is not reported.
    ::CopyFileW(source.c_str(), PlainCopyPath(source).c_str(), FALSE);
  }
  const std::optional<int32_t> result = CallEngineByName<ScriptingEncryptFunction>(
      kScriptingEncrypt, PointerWord(source.c_str()), PointerWord(destination->c_str()));
  Tell(result ? EncryptOutcomeText(*result) : EncryptUnavailableText());
}
