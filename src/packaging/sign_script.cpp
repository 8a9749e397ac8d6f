#include "packaging/sign_script.h"

#include <windows.h>

#include <optional>
#include <string>

#include "base/dialog.h"
#include "base/exception_report.h"
#include "base/message_box.h"
#include "config/text_table.h"
#include "documents/pages.h"
#include "packaging/script_copy_dialog.h"
#include "resources/resource_ids.h"

namespace {
void Tell(const wchar_t* text) { ShowMessageBox(Pages().owner, text, Text(TextId::APP_NAME), MB_OK); }

// ScriptingMessage for the page's script with the parameters; none when the
// library or the entry point cannot be found.
std::optional<int32_t> SigningMessage(const std::wstring& path, int32_t code, SignParameters& parameters) {
  return CallEngineByName<ScriptingMessageFunction>(kScriptingMessage, PointerWord(path.c_str()), NumberWord(code),
                                                    NumberWord(0), NumberWord(0), PointerWord(&parameters),
                                                    NumberWord(0));
}

void SetUnsigned(HWND dialog, int id, uint32_t value) { ::SetDlgItemInt(dialog, id, value, FALSE); }

// An empty box, or a number beyond 32 bits, reads as 0.
uint32_t UnsignedItem(HWND dialog, int id) { return ::GetDlgItemInt(dialog, id, nullptr, FALSE); }

INT_PTR CALLBACK VersionDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return GuardProcedure(FALSE, [&]() -> INT_PTR {
    switch (message) {
      case WM_INITDIALOG: {
        ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        const auto* parameters = reinterpret_cast<const SignParameters*>(lParam);
        SetUnsigned(dialog, IDC_SIGN_MAJOR, parameters->majorVersion == 0 ? 1 : parameters->majorVersion);
        SetUnsigned(dialog, IDC_SIGN_MINOR, parameters->minorVersion);
        return TRUE;
      }
      case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
          auto* parameters = reinterpret_cast<SignParameters*>(::GetWindowLongPtrW(dialog, DWLP_USER));
          parameters->majorVersion = UnsignedItem(dialog, IDC_SIGN_MAJOR);
          parameters->minorVersion = UnsignedItem(dialog, IDC_SIGN_MINOR);
          ::EndDialog(dialog, 1);
          return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
          ::EndDialog(dialog, 0);
          return TRUE;
        }
        return FALSE;
      default:
        return FALSE;
    }
  });
}

// Asks for the version; true on OK.
bool AskVersion(SignParameters& parameters) {
  return ShowModalDialog(Pages().owner, IDD_SIGN, VersionDialogProc, reinterpret_cast<LPARAM>(&parameters)) == 1;
}
}  // namespace

SignParameters& CurrentSignParameters() {
  static SignParameters parameters{};
  return parameters;
}

void SignScript() {
  SignParameters& parameters = CurrentSignParameters();
  parameters = SignParameters{};
  EditorPage* page = CurrentPage();
  if (page && page->path) {
    // Its result does not matter: the library leaves the version it knows.
    const std::wstring path = *page->path;
    SigningMessage(path, kScriptMessageReadSignature, parameters);
  }
  if (!AskVersion(parameters)) return;

  // The page is looked at again: it may have gone while the dialog was up.
  page = CurrentPage();
  if (!page || !page->path) {
    Tell(L"This file has not been saved, please save the file before signing.");
    return;
  }
  if (page->modified) {
    Tell(L"This file has changed since it was last saved, please save the file before signing.");
    return;
  }
  const std::wstring source = *page->path;
  const std::optional<std::wstring> destination = AskCopyDestination(L"Save Signed As");
  if (!destination) return;
  parameters.destination = destination->c_str();
  const std::optional<int32_t> result = SigningMessage(source, kScriptMessageWriteSigned, parameters);
  // The chosen path lives no longer than this command.
  parameters.destination = nullptr;
  if (result != 1) {
    Tell(L"File signing failed.");
    return;
  }
  Tell(L"File was successfully signed.");
  // Signed over its own file (exactly that path): the page shows the file as
  // it now is.
  if (*destination == source) ::SendMessageW(Pages().owner, WM_COMMAND, CMD_REVERT, 0);
}
