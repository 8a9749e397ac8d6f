#include "documents/document_io.h"

#include <commdlg.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "base/file_dialog.h"
#include "base/file_reader.h"
#include "base/handles.h"
#include "base/message_box.h"
#include "base/process_state.h"
#include "base/text_format.h"
#include "base/text_helpers.h"
#include "config/editor_styling.h"
#include "config/text_table.h"
#include "documents/document_rules.h"
#include "base/file_writer.h"
#include "documents/page_events.h"
#include "documents/pages.h"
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
  return ShowMessageBox(Pages().owner, text, Text(TextId::APP_NAME), type);
}

// A translated text whose placeholders do not fit is shown as it is: the user
// still learns that something failed.
void NotifyFormatted(const std::wstring& format, const std::wstring& argument, UINT type) {
  Notify(FormatWide(format, argument).value_or(format), type);
}

void NotifyCannotOpen(const std::wstring& path) {
  NotifyFormatted(Text(TextId::IDS_FILE_NOT_FOUND), path, MB_ICONWARNING);
}

// A script file's bytes, or none after telling the user why it cannot be
// shown. A read that breaks off is not worth a message: the file is there and
// may be read again.
std::optional<std::string> ReadDocumentBytes(const std::wstring& path) {
  std::string bytes;
  switch (ReadWholeFile(path, kMaxLoadableSize, bytes)) {
    case ReadOutcome::CannotOpen:
    case ReadOutcome::TooLarge:  // never shown cut short
      NotifyCannotOpen(path);
      return std::nullopt;
    case ReadOutcome::ReadFailed:
      return std::nullopt;
    case ReadOutcome::Read:
      break;
  }
  if (IsEncryptedScript(bytes.data(), bytes.size())) {
    Notify(Text(TextId::IDS_ENCRYPTED_FILE), MB_ICONINFORMATION);
    return std::nullopt;
  }
  return bytes;
}

// How a file's bytes are shown: scripts as they are; ".ini" files as
// settings, read-only in UTF-8 when they are UTF-16 files.
struct DocumentText {
  PageContent content;
  std::string text;
};

DocumentText ToDocumentText(const std::wstring& path, std::string bytes) {
  if (!IsIniPath(path)) return {PageContent::Script, std::move(bytes)};
  if (std::optional<std::string> utf8 = Utf8FromUtf16File(bytes)) return {PageContent::ReadOnlySettings, *utf8};
  // An 8-bit ".ini" file is a settings file, not a script: its bytes stay
  // editable, coloured as settings, without a function list.
  return {PageContent::Settings, std::move(bytes)};
}

// Puts the text into a page whose undo collection is off.
void FillPage(EditorPage& page, const DocumentText& document) {
  Editor& sci = page.sci;
  page.content = document.content;
  if (document.content == PageContent::ReadOnlySettings) {
    sci.SetReadOnly(false);
    sci.SetCodePage(SC_CP_UTF8);
  }
  sci.AddText(static_cast<Scintilla::Position>(document.text.size()), document.text.data());
  if (document.content == PageContent::ReadOnlySettings) sci.SetReadOnly(true);
  if (document.content != PageContent::Script) sci.UsePropertiesLexer();
}

struct TabSelection {
  int index;
  EditorPage* page;
};

std::optional<TabSelection> SelectedTab(LPARAM tabSelector) {
  const int index = tabSelector > 0 ? static_cast<int>(tabSelector - 1) : Pages().currentTab;
  if (index < 0 || index >= TabCount()) return std::nullopt;
  EditorPage* page = PageOfTab(index);
  if (!page || !page->editor) return std::nullopt;
  return TabSelection{index, page};
}

OPENFILENAMEW DialogRequest(std::vector<wchar_t>& fileBuffer, std::wstring_view filter, const std::wstring& title,
                            DWORD flags) {
  OPENFILENAMEW request{};
  request.lStructSize = sizeof(request);
  request.hwndOwner = Pages().owner;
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

bool LoadDocument(const std::wstring& path) {
  std::optional<std::string> bytes = ReadDocumentBytes(path);
  if (!bytes) return false;
  const DocumentText document = ToDocumentText(path, std::move(*bytes));

  EditorPage* page = CreatePage(path);
  if (!page) return false;
  page->sci.Cancel();
  page->sci.SetUndoCollection(false);
  FillPage(*page, document);
  ResetDocumentState(*page);
  page_events::Opened(*page);
  return true;
}

bool SaveDocument(const std::wstring& path, EditorPage& page) {
  std::string converted;
  std::string_view text = page.sci.TextInPlace();
  if (page.content == PageContent::ReadOnlySettings) {
    // Written back in its own format, so that it opens the same way again.
    converted = Utf16FileFromUtf8(text);
    text = converted;
  }
  const DWORD error = WriteFileSafely(path, text, kFileBlockSize);
  if (error != ERROR_SUCCESS) {
    if (error == ERROR_ACCESS_DENIED)
      NotifyFormatted(L"Couldn't write to '%s'.", path, MB_ICONWARNING);
    else if (auto message = FormatWide(L"Save failed (error %d)", error))
      Notify(*message, MB_ICONWARNING);
    return false;
  }
  if (IsClosing()) return true;
  page.sci.SetSavePoint();
  // Those who hear of the save (the reload above all) look at the file that
  // was written, which for Save As is the page's new path.
  if (page.path != path) SetPagePath(page, path);
  page_events::Saved(page);
  return true;
}

LRESULT SaveCommand(LPARAM tabSelector) {
  auto tab = SelectedTab(tabSelector);
  if (!tab) return 0;
  // A UTF-16 settings page cannot be changed, so there is nothing to save;
  // writing it out here would only convert the file.
  if (tab->page->content == PageContent::ReadOnlySettings) return 1;
  if (tab->page->path) return SaveDocument(*tab->page->path, *tab->page) ? 1 : 0;
  return SaveAsCommand(tabSelector);
}

LRESULT SaveAsCommand(LPARAM tabSelector) {
  auto tab = SelectedTab(tabSelector);
  if (!tab) return 0;
  std::vector<wchar_t> fileBuffer(kDialogPathCapacity, L'\0');
  const std::wstring title = Text(TextId::IDS_SAVE_FILE);
  OPENFILENAMEW request =
      DialogRequest(fileBuffer, kSaveFilter, title, OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
  if (!ShowFileDialog(FileDialogKind::Save, request)) return 0;
  std::wstring chosen = ChosenPath(fileBuffer);
  if (chosen.empty()) return 0;

  const std::wstring name = ApplySaveAsNameRule(chosen, request.nFilterIndex);
  if (!SaveDocument(name, *tab->page)) return 0;

  SetPagePath(*tab->page, name);
  RelabelTab(tab->index);
  return 1;
}

void SaveAllCommand() {
  for (int n = TabCount(); n >= 1; --n)
    ::SendMessageW(Pages().owner, WM_COMMAND, MAKEWPARAM(CMD_SAVE, 0), static_cast<LPARAM>(n));
}

void OpenCommand() {
  std::vector<wchar_t> fileBuffer(kDialogPathCapacity, L'\0');
  const std::wstring title = Text(TextId::IDS_OPEN_FILE);
  OPENFILENAMEW request =
      DialogRequest(fileBuffer, kOpenFilter, title, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
  if (!ShowFileDialog(FileDialogKind::Open, request)) return;
  std::wstring chosen = ChosenPath(fileBuffer);
  if (!chosen.empty()) LoadDocument(chosen);
}

void RevertCommand() {
  EditorPage* page = CurrentPage();
  if (!page || !page->editor) return;
  if (page->modified && Notify(Text(TextId::IDS_FILE_REVERT), MB_ICONWARNING | MB_YESNO) != IDYES) return;

  // The file is read before the page is touched: a file that has gone, or
  // cannot be read, leaves the text and its modified mark as they were, so
  // closing the page still asks before anything is lost.
  std::optional<DocumentText> document;
  if (page->path) {
    std::optional<std::string> bytes = ReadDocumentBytes(*page->path);
    if (!bytes) return;
    document = ToDocumentText(*page->path, std::move(*bytes));
  }

  Editor& sci = page->sci;
  sci.SetReadOnly(false);
  sci.ClearAll();
  if (document) {
    sci.Cancel();
    sci.SetUndoCollection(false);
    FillPage(*page, *document);
  }
  sci.SetUndoCollection(true);
  sci.CallWindowsMessage(EM_EMPTYUNDOBUFFER);
  // The margin fits the line count of what the page now holds.
  if (Styling().lineNumbersEnabled) UpdateLineNumberMargin(sci);
  sci.SetSavePoint();
  page->modified = 0;
  RelabelTab(TabOfPage(page));
  page_events::SavePointChanged(*page);
  page_events::Reverted(*page);
}

void OnDropFiles(HDROP drop) {
  UniqueDrop owner(drop);  // DragFinish on every path out
  const UINT length = ::DragQueryFileW(drop, 0, nullptr, 0);
  if (length == 0) return;
  std::wstring path(length + 1, L'\0');
  const UINT copied = ::DragQueryFileW(drop, 0, path.data(), length + 1);
  if (copied == 0) return;
  path.resize(std::min(copied, length));
  LoadDocument(path);
}

void OnOpenRequest(const COPYDATASTRUCT& data) {
  if (auto path = PathFromOpenRequest(data)) LoadDocument(*path);
}
