#include "api/function_list.h"

#include <commctrl.h>

#include <cstdint>
#include <cstring>

#include "documents/page_events.h"
#include "documents/pages.h"

namespace {

constexpr std::string_view kDefinitionStart = "function ";
// The bare event hook is a declaration the engine fills in, not a function
// the user can go to.
constexpr std::string_view kBareEventHook = "Event";
constexpr UINT_PTR kArrowKeySubclassId = 1;

LRESULT CALLBACK FunctionListKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_KEYDOWN && (wParam == VK_DOWN || wParam == VK_UP) &&
      !::SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0)) {
    ::SendMessageW(window, CB_SHOWDROPDOWN, TRUE, 0);
  }
  // Escape on the closed list goes back to the script, the caret where it was.
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE && !::SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0)) {
    FocusCurrentEditor();
    return 0;
  }
  if (message == WM_NCDESTROY) ::RemoveWindowSubclass(window, FunctionListKeys, kArrowKeySubclassId);
  return ::DefSubclassProc(window, message, wParam, lParam);
}

// Takes the arrow-key procedure off the list for as long as it is refilled.
// Every message to a window subclassed this way looks the subclass up among
// the window's properties, which Wine does with a call to its server; a large
// script sends the list two messages per definition (and the list sends
// itself one per entry it empties), enough to make filling it take seconds.
class ArrowKeysSuspended {
 public:
  explicit ArrowKeysSuspended(HWND functionList) : functionList_(functionList) {
    ::RemoveWindowSubclass(functionList_, FunctionListKeys, kArrowKeySubclassId);
  }
  ~ArrowKeysSuspended() { ::SetWindowSubclass(functionList_, FunctionListKeys, kArrowKeySubclassId, 0); }
  ArrowKeysSuspended(const ArrowKeysSuspended&) = delete;
  ArrowKeysSuspended& operator=(const ArrowKeysSuspended&) = delete;

 private:
  HWND functionList_;
};

// The offset of the first CR or LF at or after `from`, or npos. Scripts run to
// tens of megabytes and are scanned on every load and save, so the text is
// read eight bytes at a time while none of them is a line end.
size_t FindLineEnd(std::string_view text, size_t from) {
  constexpr uint64_t kEveryByte = 0x0101010101010101ull;
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  // True when some byte of `word` is zero.
  auto hasZeroByte = [](uint64_t word) { return ((word - kEveryByte) & ~word & kHighBits) != 0; };
  size_t i = from;
  for (; i + sizeof(uint64_t) <= text.size(); i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    if (hasZeroByte(word ^ (kEveryByte * '\n')) || hasZeroByte(word ^ (kEveryByte * '\r'))) break;
  }
  for (; i < text.size(); ++i) {
    if (text[i] == '\n' || text[i] == '\r') return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<FunctionDefinition> FindFunctionDefinitions(std::string_view text) {
  std::vector<FunctionDefinition> definitions;
  int line = 0;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = FindLineEnd(text, start);
    // Only lines followed by a line end are examined.
    if (end == std::string_view::npos) break;
    const std::string_view content = text.substr(start, end - start);
    if (content.starts_with(kDefinitionStart)) {
      const std::string_view rest = content.substr(kDefinitionStart.size());
      if (rest != kBareEventHook) definitions.push_back({std::string(rest), line});
    }
    const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    start = end + (crLf ? 2 : 1);
    ++line;
  }
  return definitions;
}

namespace {

// What the list shows, in list order: a caret move selects the entry of the
// caret's function, and asking the list for each entry's line then would
// cost a message per definition.
struct ListedEntries {
  HWND control = nullptr;       // the list the shell attached
  HWND functionList = nullptr;  // the list these entries were written to
  std::vector<FunctionDefinition> definitions;
  std::vector<long long> lines;
};

ListedEntries& Listed() {
  static ListedEntries listed;
  return listed;
}

std::vector<FunctionDefinition> DefinitionsIn(EditorPage& page) {
  if (!page.editor) return {};
  // The editor's own buffer, read in place: documents can be very large. It
  // stays valid until the text changes, which nothing here does.
  return FindFunctionDefinitions(page.sci.TextInPlace());
}

long long CaretLineOf(Editor& sci) { return sci.LineFromPosition(sci.CurrentPos()) + 1; }

bool IsCurrent(const EditorPage& page) { return &page == CurrentPage(); }

class ListFollowsPages : public PageListener {
 public:
  void PageOpened(EditorPage& page) override {
    // Settings files are not scripts.
    if (page.content == PageContent::Script && IsCurrent(page)) RefreshFunctionList(page);
  }
  void PageSelected(EditorPage& page) override { RefreshFunctionList(page); }
  // Only the current page's functions are listed: a page saved while another
  // is current (Save All, the tab menu) leaves the list to that one.
  void PageSaved(EditorPage& page) override {
    if (IsCurrent(page)) RefreshFunctionList(page);
  }
  void PageReverted(EditorPage& page) override {
    if (IsCurrent(page)) RefreshFunctionList(page);
  }
  void CaretMoved(EditorPage& page) override {
    if (IsCurrent(page)) SyncFunctionList(page);
  }
};

void FillFunctionList(HWND functionList, std::vector<FunctionDefinition> definitions) {
  ArrowKeysSuspended suspended(functionList);
  ListedEntries& listed = Listed();
  ::SendMessageW(functionList, CB_RESETCONTENT, 0, 0);
  listed.definitions.clear();
  listed.lines.clear();
  listed.functionList = functionList;
  if (definitions.empty()) return;
  // A large script lists tens of thousands of definitions: the list gets its
  // room at once and is drawn once, not after every entry.
  size_t textBytes = 0;
  for (const FunctionDefinition& definition : definitions) textBytes += definition.text.size() + 1;
  ::SendMessageW(functionList, CB_INITSTORAGE, definitions.size(), textBytes * sizeof(wchar_t));
  ::SendMessageW(functionList, WM_SETREDRAW, FALSE, 0);
  for (FunctionDefinition& definition : definitions) {
    const LRESULT index =
        ::SendMessageA(functionList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(definition.text.c_str()));
    if (index < 0) continue;
    ::SendMessageW(functionList, CB_SETITEMDATA, index, definition.line);
    listed.lines.push_back(definition.line);
    listed.definitions.push_back(std::move(definition));
  }
  ::SendMessageW(functionList, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(functionList, nullptr, TRUE);
}

}  // namespace

std::span<const long long> ListedFunctionLines() { return Listed().lines; }

std::optional<int> FunctionListSelection(std::span<const long long> definitionLines, long long caretLine) {
  long long previous = 0;
  const int count = static_cast<int>(definitionLines.size());
  for (int i = 0; i < count; ++i) {
    const long long line = definitionLines[i];
    if (previous < caretLine && caretLine < line) return i - 1;
    previous = line;
  }
  const long long lastLine = count > 0 ? definitionLines.back() : 0;
  if (caretLine > lastLine) return count - 1;
  return std::nullopt;
}

void AttachFunctionList(HWND functionList) {
  Listed() = {};
  Listed().control = functionList;
  if (functionList) ::SetWindowSubclass(functionList, FunctionListKeys, kArrowKeySubclassId, 0);
}

HWND FunctionListWindow() { return Listed().control; }

void SyncFunctionList(EditorPage& page) {
  HWND functionList = Listed().control;
  if (!page.editor || !functionList) return;
  if (auto selection = FunctionListSelection(ListedFunctionLines(), CaretLineOf(page.sci))) {
    ::SendMessageW(functionList, CB_SETCURSEL, *selection, 0);
  }
}

void RefreshFunctionList(EditorPage& page) {
  HWND functionList = Listed().control;
  if (!functionList) return;
  std::vector<FunctionDefinition> definitions = DefinitionsIn(page);
  // A save, or a return to a page, mostly finds the list right already;
  // emptying and refilling it would then cost the most on the largest
  // scripts for nothing.
  const ListedEntries& listed = Listed();
  const bool listedAlready =
      listed.functionList == functionList && definitions == listed.definitions &&
      ::SendMessageW(functionList, CB_GETCOUNT, 0, 0) == static_cast<LRESULT>(listed.definitions.size());
  if (!listedAlready) FillFunctionList(functionList, std::move(definitions));
  SyncFunctionList(page);
}

void OnFunctionListCloseUp() {
  HWND functionList = Listed().control;
  if (!functionList) return;
  const LRESULT selection = ::SendMessageW(functionList, CB_GETCURSEL, 0, 0);
  const LRESULT line = ::SendMessageW(functionList, CB_GETITEMDATA, selection, 0);
  if (selection == CB_ERR || line == CB_ERR) return;
  EditorPage* page = CurrentPage();
  if (!page || !page->editor) return;
  FocusCurrentEditor();
  Editor& sci = page->sci;
  sci.GotoLine(line);
  sci.LineScroll(0, line - sci.FirstVisibleLine());
}

void FocusFunctionList() {
  if (HWND functionList = Listed().control) ::SetFocus(functionList);
}

PageListener& FunctionListPageListener() {
  static ListFollowsPages listener;
  return listener;
}
