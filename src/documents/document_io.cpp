#include "documents/document_io.h"

#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "api/function_list.h"
#include "app/file_dialog.h"
#include "app/handles.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/process_state.h"
#include "app/text_format.h"
#include "app/text_helpers.h"
#include "config/editor_styling.h"
#include "config/recent_files.h"
#include "config/text_table.h"
#include "documents/document_rules.h"
#include "documents/file_reader.h"
#include "documents/file_writer.h"
#include "documents/pages.h"
#include "documents/scintilla_editor.h"
#include "resources/resource_ids.h"

using namespace std::string_view_literals;

namespace {

using UniqueDrop = UniqueHandle<handle_traits::NullIsInvalid<HDROP, handle_traits::CloseDropHandle>>;

// Room for the longest path the system takes.
constexpr DWORD kDialogPathCapacity = 32768;

constexpr std::wstring_view kOpenFilter =
    L"Lua (.lua)\0*.lua\0Lua Extension Script (.lux)\0*.lux\0Script Prompt files (.ini)\0*.ini\0"
    L"All Files (*.*)\0*.*\0\0"sv;
constexpr std::wstring_view kSaveFilter =
    L"Lua (.lua)\0*.lua\0Lua Extension Script (.lux)\0*.lux\0All Files (*.*)\0*.*\0\0"sv;

int Notify(const std::wstring& text, UINT type) {
  return ShowMessageBox(Main().window, text, Text(TextId::APP_NAME), type);
}

void NotifyFormatted(const std::wstring& format, const std::wstring& argument, UINT type) {
  if (auto text = FormatWide(format, argument)) Notify(*text, type);
}

// Pages shown from UTF-16 ".ini" files hold UTF-8 text and cannot be edited;
// no other page uses that code page read-only.
bool IsUtf16IniPage(HWND editor) {
  return Sci(editor, SCI_GETREADONLY) != 0 && Sci(editor, SCI_GETCODEPAGE) == SC_CP_UTF8;
}

std::string EditorText(HWND editor) {
  std::string text(static_cast<size_t>(Sci(editor, SCI_GETLENGTH)), '\0');
  if (!text.empty()) {
    std::vector<char> buffer(text.size() + 1);
    Sci(editor, SCI_GETTEXT, buffer.size(), reinterpret_cast<sptr_t>(buffer.data()));
    std::copy_n(buffer.data(), text.size(), text.data());
  }
  return text;
}

// Copies a range of the editor's text; the editor adds a terminator after the
// range, so the scratch buffer has one byte more than the block.
class EditorBlockSource {
 public:
  explicit EditorBlockSource(HWND editor) : editor_(editor), scratch_(kFileBlockSize + 1) {}
  void operator()(size_t offset, std::span<char> block) {
    Sci_TextRange range{};
    range.chrg.cpMin = static_cast<Sci_PositionCR>(offset);
    range.chrg.cpMax = static_cast<Sci_PositionCR>(offset + block.size());
    range.lpstrText = scratch_.data();
    Sci(editor_, EM_GETTEXTRANGE, 0, reinterpret_cast<sptr_t>(&range));
    std::copy_n(scratch_.data(), block.size(), block.data());
  }

 private:
  HWND editor_;
  std::vector<char> scratch_;
};

void FillFromUtf16Ini(HWND editor, const std::string& text) {
  Sci(editor, SCI_SETCODEPAGE, SC_CP_UTF8);
  Sci(editor, SCI_ADDTEXT, text.size(), reinterpret_cast<sptr_t>(text.data()));
  Sci(editor, SCI_SETREADONLY, 1);
  SetPropertiesLexer(editor);
}

struct TabSelection {
  int index;
  EditorPage* page;
};

std::optional<TabSelection> SelectedTab(LPARAM tabSelector) {
  int index = tabSelector > 0 ? static_cast<int>(tabSelector - 1) : Main().currentTab;
  if (index < 0 || index >= TabCount()) return std::nullopt;
  EditorPage* page = PageOfTab(index);
  if (!page) return std::nullopt;
  return TabSelection{index, page};
}

OPENFILENAMEW DialogRequest(std::vector<wchar_t>& fileBuffer, std::wstring_view filter, const std::wstring& title,
                            DWORD flags) {
  OPENFILENAMEW request{};
  request.lStructSize = sizeof(request);
  request.hwndOwner = Main().window;
  request.hInstance = Process().instance;
  request.lpstrFilter = filter.data();
  request.nFilterIndex = 0;
  request.lpstrFile = fileBuffer.data();
  request.nMaxFile = static_cast<DWORD>(fileBuffer.size());
  request.lpstrTitle = title.c_str();
  request.Flags = flags;
  return request;
}

std::wstring ChosenPath(const std::vector<wchar_t>& fileBuffer) {
  // The dialog terminates the name; a buffer filled to the end yields no path.
  auto end = std::find(fileBuffer.begin(), fileBuffer.end(), L'\0');
  return end == fileBuffer.end() ? std::wstring() : std::wstring(fileBuffer.begin(), end);
}

}  // namespace

bool LoadDocument(const std::wstring& path, HWND parent, const RECT& rectangle) {
  std::string bytes;
  switch (ReadScriptFile(path, bytes)) {
    case LoadOutcome::CannotOpen:
    case LoadOutcome::TooLarge:  // never shown cut short
      NotifyFormatted(Text(TextId::IDS_FILE_NOT_FOUND), path, MB_ICONWARNING);
      return false;
    case LoadOutcome::ReadFailed:
      return false;
    case LoadOutcome::Encrypted:
      Notify(Text(TextId::IDS_ENCRYPTED_FILE), MB_ICONINFORMATION);
      return false;
    case LoadOutcome::Loaded:
      break;
  }

  HWND editor = CreatePage(parent ? parent : Main().window, rectangle, path);
  if (!editor) return false;
  Sci(editor, SCI_CANCEL);
  Sci(editor, SCI_SETUNDOCOLLECTION, 0);
  AddRecentFile(path);

  std::optional<std::string> utf16Text = IsIniPath(path) ? Utf8FromUtf16File(bytes) : std::nullopt;
  if (utf16Text) {
    FillFromUtf16Ini(editor, *utf16Text);
  } else {
    Sci(editor, SCI_ADDTEXT, bytes.size(), reinterpret_cast<sptr_t>(bytes.data()));
    // An 8-bit ".ini" file is a settings file, not a script: its bytes stay
    // editable, coloured as settings, without a function list.
    if (IsIniPath(path)) SetPropertiesLexer(editor);
  }
  ResetDocumentState(editor);
  // Listed once the caret is back at the start: the list selects the
  // function around the caret, and the caret stood after the text until now.
  if (!IsIniPath(path)) RefreshFunctionList(editor);
  return true;
}

bool SaveDocument(const std::wstring& path, HWND editor) {
  DWORD error = ERROR_SUCCESS;
  if (IsUtf16IniPage(editor)) {
    // Written back in its own format, so that it opens the same way again.
    error = WriteFileSafely(path, Utf16FileFromUtf8(EditorText(editor)), kFileBlockSize);
  } else {
    const size_t length = static_cast<size_t>(Sci(editor, SCI_GETLENGTH));
    error = WriteFileSafely(path, length, kFileBlockSize, EditorBlockSource(editor));
  }
  if (error != ERROR_SUCCESS) {
    if (error == ERROR_ACCESS_DENIED)
      NotifyFormatted(L"Couldn't write to '%s'.", path, MB_ICONWARNING);
    else if (auto text = FormatWide(L"Save failed (error %d)", error))
      Notify(*text, MB_ICONWARNING);
    return false;
  }
  if (IsClosing()) return true;
  RefreshFunctionList(editor);
  Sci(editor, SCI_SETSAVEPOINT);
  return true;
}

LRESULT SaveCommand(LPARAM tabSelector) {
  auto tab = SelectedTab(tabSelector);
  if (!tab || !tab->page->editor) return 0;
  // A UTF-16 settings page cannot be changed, so there is nothing to save;
  // writing it out here would only convert the file.
  if (IsUtf16IniPage(tab->page->editor)) return 1;
  if (tab->page->path) return SaveDocument(*tab->page->path, tab->page->editor) ? 1 : 0;
  return SaveAsCommand(tabSelector);
}

LRESULT SaveAsCommand(LPARAM tabSelector) {
  auto tab = SelectedTab(tabSelector);
  if (!tab || !tab->page->editor) return 0;
  std::vector<wchar_t> fileBuffer(kDialogPathCapacity, L'\0');
  const std::wstring title = Text(TextId::IDS_SAVE_FILE);
  OPENFILENAMEW request =
      DialogRequest(fileBuffer, kSaveFilter, title, OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
  if (!ShowFileDialog(FileDialogKind::Save, request)) return 0;
  std::wstring chosen = ChosenPath(fileBuffer);
  if (chosen.empty()) return 0;

  const std::wstring name = ApplySaveAsNameRule(chosen, request.nFilterIndex);
  if (!SaveDocument(name, tab->page->editor)) return 0;

  SetPagePath(*tab->page, name);
  SetTabText(tab->index, std::wstring(FileNameOf(name)));
  return 1;
}

void SaveAllCommand() {
  for (int n = TabCount(); n >= 1; --n)
    ::SendMessageW(Main().window, WM_COMMAND, MAKEWPARAM(CMD_SAVE, 0), static_cast<LPARAM>(n));
}

void OpenCommand() {
  std::vector<wchar_t> fileBuffer(kDialogPathCapacity, L'\0');
  const std::wstring title = Text(TextId::IDS_OPEN_FILE);
  OPENFILENAMEW request =
      DialogRequest(fileBuffer, kOpenFilter, title, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
  if (!ShowFileDialog(FileDialogKind::Open, request)) return;
  std::wstring chosen = ChosenPath(fileBuffer);
  if (!chosen.empty()) LoadDocument(chosen, nullptr, Main().layoutRect);
}

void RevertCommand() {
  EditorPage* page = CurrentPage();
  if (!page || !page->editor) return;
  HWND editor = page->editor;
  if (page->modified && Notify(Text(TextId::IDS_FILE_REVERT), MB_ICONWARNING | MB_YESNO) != IDYES) return;

  Sci(editor, SCI_CLEARALL);
  bool complete = true;
  if (page->path) {
    std::string bytes;
    switch (ReadScriptFile(*page->path, bytes)) {
      case LoadOutcome::Encrypted:
        Notify(Text(TextId::IDS_ENCRYPTED_FILE), MB_ICONINFORMATION);
        return;
      case LoadOutcome::CannotOpen:  // the page stays empty
        break;
      case LoadOutcome::TooLarge:
      case LoadOutcome::ReadFailed:
        complete = false;
        break;
      case LoadOutcome::Loaded:
        Sci(editor, SCI_CANCEL);
        Sci(editor, SCI_SETUNDOCOLLECTION, 0);
        Sci(editor, SCI_ADDTEXT, bytes.size(), reinterpret_cast<sptr_t>(bytes.data()));
        Sci(editor, SCI_SETUNDOCOLLECTION, 1);
        Sci(editor, EM_EMPTYUNDOBUFFER);
        break;
    }
  }
  // The margin fits the line count of what the page now holds.
  if (Styling().lineNumbersEnabled) UpdateLineNumberMargin(editor);
  // A read that broke off, or a file too large to hold, leaves the page
  // without it; the page is not marked as matching the file.
  if (!complete) return;
  Sci(editor, SCI_SETSAVEPOINT);
  page->modified = 0;
  UpdateMenuState();
  UpdateTabLabel();
}

void OnDropFiles(HDROP drop) {
  UniqueDrop owner(drop);  // DragFinish on every path out
  UINT length = ::DragQueryFileW(drop, 0, nullptr, 0);
  if (length == 0) return;
  std::wstring path(length + 1, L'\0');
  UINT copied = ::DragQueryFileW(drop, 0, path.data(), length + 1);
  if (copied == 0) return;
  path.resize(std::min(copied, length));
  LoadDocument(path, Main().window, Main().layoutRect);
}

void OnOpenRequest(const COPYDATASTRUCT& data) {
  if (auto path = PathFromOpenRequest(data)) LoadDocument(*path, Main().window, Main().layoutRect);
}
