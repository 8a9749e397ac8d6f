#include "packaging/script_copy_dialog.h"

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <string_view>

#include "base/file_dialog.h"
#include "base/process_state.h"
#include "documents/page_host.h"

using namespace std::string_view_literals;

namespace {
constexpr std::wstring_view kFilter =
    L"Lua (.lua)\0*.lua\0Lua Extension Script (.lux)\0*.lux\0All Files (*.*)\0*.*\0\0"sv;
}  // namespace

std::optional<std::wstring> AskCopyDestination(const std::wstring& title) {
  // The engine writes the copy under a path of at most MAX_PATH units.
  wchar_t file[MAX_PATH] = {};
  OPENFILENAMEW request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = Pages().owner;
  request.hInstance = Process().instance;
  request.lpstrFilter = kFilter.data();
  request.nFilterIndex = 0;
  request.lpstrFile = file;
  request.nMaxFile = MAX_PATH;
  request.lpstrTitle = title.c_str();
  request.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  if (!ShowFileDialog(FileDialogKind::Save, request)) return std::nullopt;
  // A name filling the whole buffer has no terminator and is no path.
  const wchar_t* end = std::find(file, file + MAX_PATH, L'\0');
  if (end == file || end == file + MAX_PATH) return std::nullopt;
  return std::wstring(file, static_cast<size_t>(end - file));
}
