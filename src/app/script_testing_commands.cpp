#include "app/script_testing_commands.h"

#include <windows.h>

#include <string>

#include "api/function_list.h"
#include "base/process_state.h"
#include "documents/pages.h"
#include "packaging/encrypt_script.h"
#include "packaging/sign_script.h"
#include "resources/resource_ids.h"
#include "scripting/script_reload.h"
#include "scripting/test_client.h"

namespace {
// After the work (and whatever dialogs and boxes it showed) the user goes on
// typing in the script. An editor that kept the keyboard is left as it is:
// focusing it again would only announce it once more.
void BackToTheEditor() {
  if (IsClosing()) return;
  const EditorPage* page = CurrentPage();
  if (page && page->editor && ::GetFocus() == page->editor) return;
  FocusCurrentEditor();
}

LRESULT CallChosenFunction(const Command&) {
  if (!IsTestClientMode()) return 0;
  EditorPage* page = CurrentPage();
  if (!page) return 0;
  // Copied: the page may close while the function runs.
  const std::optional<std::wstring> path = page->path;
  TestClientCallFunction(path, FunctionListShownText());
  BackToTheEditor();
  return 0;
}

LRESULT Reload(const Command&) {
  EditorPage* page = CurrentPage();
  if (page && page->path) ReloadScript(std::wstring(*page->path));
  return 0;
}

LRESULT Encrypt(const Command&) {
  EncryptScript();
  BackToTheEditor();
  return 0;
}

LRESULT Sign(const Command&) {
  // The item is offered only with signing enabled; a command sent from
  // elsewhere does not get round that.
  if (!Process().signingEnabled) return 0;
  SignScript();
  BackToTheEditor();
  return 0;
}

constexpr CommandRow kRows[] = {
    {CMD_CALL_FUNCTION, CMD_CALL_FUNCTION, CallChosenFunction},
    {CMD_RELOAD_SCRIPT, CMD_RELOAD_SCRIPT, Reload},
    {CMD_ENCRYPT, CMD_ENCRYPT, Encrypt},
    {CMD_SIGN, CMD_SIGN, Sign},
};
}  // namespace

std::span<const CommandRow> ScriptTestingCommandRows() { return kRows; }
