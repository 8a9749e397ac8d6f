#include "api/function_list.h"

#include <commctrl.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <cwchar>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "documents/page_events.h"
#include "documents/pages.h"

namespace {

constexpr std::string_view kDefinitionStart = "function ";
// The bare event hook is a declaration the engine fills in, not a function
// the user can go to.
constexpr std::string_view kBareEventHook = "Event";
constexpr UINT_PTR kArrowKeySubclassId = 1;

// How the entries of a long list are added. Under Wine an entry costs about
// a microsecond; a refresh adds this many at once, and each tick of the
// list's timer adds more, a step at a time, for at most its budget or until
// the user presses a key or a mouse button.
constexpr size_t kEntriesAtOnce = 256;
// A text this long is scanned at the list's first tick rather than at once
// (a scan takes about 0.15 ms a megabyte).
constexpr size_t kScanLaterFrom = 1u << 20;
constexpr size_t kEntriesPerStep = 2048;
constexpr auto kTickBudget = std::chrono::milliseconds(50);
constexpr UINT_PTR kFillTimerId = 1;

void CompleteBeforeUse();
void ForgetFunctionList(HWND functionList);

LRESULT CALLBACK FunctionListKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  // Typing a name, opening the drop-down or reading the list through the
  // accessibility interface all need every entry.
  if (message == WM_SETFOCUS || message == WM_GETOBJECT) CompleteBeforeUse();
  if (message == WM_KEYDOWN && (wParam == VK_DOWN || wParam == VK_UP) &&
      !::SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0)) {
    ::SendMessageW(window, CB_SHOWDROPDOWN, TRUE, 0);
  }
  // Escape on the closed list goes back to the script, the caret where it was.
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE && !::SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0)) {
    FocusCurrentEditor();
    return 0;
  }
  if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(window, FunctionListKeys, kArrowKeySubclassId);
    ForgetFunctionList(window);
  }
  return ::DefSubclassProc(window, message, wParam, lParam);
}

// Takes the arrow-key procedure off the list for as long as it is emptied.
// Every message to a window subclassed this way looks the subclass up among
// the window's properties, which Wine does with a call to its server, and an
// emptied list sends its owner one message per entry that carries a line.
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

// The offset of the first CR or LF at or after `from`, or npos, eight bytes
// at a time while none of them is a line end.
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

// Every definition of a text, kept together: their texts one after the
// other, each ending with a zero byte as the list takes them, and their
// lines. A large script has tens of thousands; one buffer for all their texts
// is made, compared and freed at a fraction of the cost of a string each.
struct Definitions {
  std::string texts;
  std::vector<size_t> starts;
  std::vector<size_t> lengths;
  std::vector<long long> lines;

  size_t size() const { return lines.size(); }
  bool empty() const { return lines.empty(); }
  // The text as the list takes it, ending at its first zero byte.
  const char* Text(size_t i) const { return texts.data() + starts[i]; }
  // The whole text as written.
  std::string_view View(size_t i) const { return std::string_view(texts).substr(starts[i], lengths[i]); }
  void Add(std::string_view text, long long line) {
    starts.push_back(texts.size());
    lengths.push_back(text.size());
    texts.append(text);
    texts.push_back('\0');
    lines.push_back(line);
  }
  // Leaves out one entry (its text stays in the buffer, unused).
  void Erase(size_t i) {
    starts.erase(starts.begin() + static_cast<ptrdiff_t>(i));
    lengths.erase(lengths.begin() + static_cast<ptrdiff_t>(i));
    lines.erase(lines.begin() + static_cast<ptrdiff_t>(i));
  }
  void Truncate(size_t count) {
    starts.resize(count);
    lengths.resize(count);
    lines.resize(count);
  }
  bool operator==(const Definitions&) const = default;
};

// Walks the lines of a text as the editor counts them. A line ends at a CR or
// an LF, and an LF directly after a CR belongs to the same line end.
class LineWalk {
 public:
  LineWalk(std::string_view text, Definitions& definitions) : text_(text), definitions_(definitions) {}

  // Called with the offset of each CR or LF, in order.
  void LineEndAt(size_t end) {
    if (afterCr_ && end == start_ && text_[end] == '\n') {
      afterCr_ = false;
      start_ = end + 1;
      return;
    }
    Examine(text_.substr(start_, end - start_));
    ++line_;
    afterCr_ = text_[end] == '\r';
    start_ = end + 1;
  }

 private:
  // Only lines followed by a line end are examined, so the walk never sees
  // the last line of a text that does not end with one.
  void Examine(std::string_view content) {
    if (content.size() < kDefinitionStart.size() || content[0] != kDefinitionStart[0] ||
        !content.starts_with(kDefinitionStart))
      return;
    const std::string_view rest = content.substr(kDefinitionStart.size());
    if (rest != kBareEventHook) definitions_.Add(rest, line_);
  }

  std::string_view text_;
  Definitions& definitions_;
  size_t start_ = 0;
  long long line_ = 0;
  bool afterCr_ = false;
};

// Scripts run to tens of megabytes and are scanned on every load and save:
// the line ends are found sixteen bytes at a time where the processor can.
Definitions ScanDefinitions(std::string_view text) {
  Definitions definitions;
  LineWalk walk(text, definitions);
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    auto ends =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr))));
    for (; ends; ends &= ends - 1) walk.LineEndAt(i + static_cast<size_t>(__builtin_ctz(ends)));
  }
#endif
  for (size_t end = FindLineEnd(text, i); end != std::string_view::npos; end = FindLineEnd(text, end + 1))
    walk.LineEndAt(end);
  return definitions;
}

}  // namespace

std::vector<FunctionDefinition> FindFunctionDefinitions(std::string_view text) {
  const Definitions found = ScanDefinitions(text);
  std::vector<FunctionDefinition> definitions;
  definitions.reserve(found.size());
  for (size_t i = 0; i < found.size(); ++i)
    definitions.push_back({std::string(found.View(i)), static_cast<int>(found.lines[i])});
  return definitions;
}

namespace {

// What the list shows, in list order: a caret move selects the entry of the
// caret's function, and asking the list for each entry's line then would
// cost a message per definition. A long list is filled in steps, so it may
// hold only the first `filled` of these entries for a while; and a long text
// is scanned at the list's first tick rather than at once, so its
// definitions may not be known yet (`scanPending`).
struct ListedEntries {
  HWND control = nullptr;       // the list the shell attached
  HWND entries = nullptr;       // the control's own list of entries, or null
  HWND functionList = nullptr;  // the list these entries were written to
  EditorPage* page = nullptr;   // the page whose definitions they are
  Definitions definitions;
  size_t filled = 0;
  bool scanPending = false;  // `page`'s text is still to be scanned
  bool ticking = false;      // the timer scans and adds the rest

  bool Complete() const { return !scanPending && filled >= definitions.size(); }
};

ListedEntries& Listed() {
  static ListedEntries listed;
  return listed;
}

void CALLBACK FillTick(HWND, UINT, UINT_PTR, DWORD);

void StartTicking() {
  ListedEntries& listed = Listed();
  if (!listed.ticking)
    listed.ticking = ::SetTimer(listed.functionList, kFillTimerId, USER_TIMER_MINIMUM, FillTick) != 0;
}

// The rest is left to the timer; without one it cannot wait.
void ContinueLater() {
  StartTicking();
  if (!Listed().ticking) CompleteBeforeUse();
}

void StopTicking() {
  ListedEntries& listed = Listed();
  if (listed.ticking && listed.functionList) ::KillTimer(listed.functionList, kFillTimerId);
  listed.ticking = false;
}

// Adds up to `count` of the entries still waiting. They go straight to the
// control's own list of entries, which is what the control itself does with
// them, at half the cost of going through the control.
void AddEntries(size_t count) {
  ListedEntries& listed = Listed();
  HWND control = listed.functionList;
  if (!control || listed.filled >= listed.definitions.size()) return;
  HWND target = listed.entries ? listed.entries : control;
  const UINT addString = listed.entries ? LB_ADDSTRING : CB_ADDSTRING;
  const UINT setData = listed.entries ? LB_SETITEMDATA : CB_SETITEMDATA;
  std::optional<ArrowKeysSuspended> suspended;
  if (!listed.entries) suspended.emplace(control);
  ::SendMessageW(target, WM_SETREDRAW, FALSE, 0);
  std::wstring wide;
  for (size_t added = 0; added < count && listed.filled < listed.definitions.size(); ++added) {
    const size_t entry = listed.filled;
    // The 8-bit text, converted from the ANSI code page as the system would
    // convert it on its way to the list (a byte gives at most one character),
    // here rather than in the system's message thunk, which costs more.
    const char* text = listed.definitions.Text(entry);
    const int bytes = static_cast<int>(std::strlen(text));
    wide.resize(static_cast<size_t>(bytes) + 1);
    const int characters = bytes ? ::MultiByteToWideChar(CP_ACP, 0, text, bytes, wide.data(), bytes) : 0;
    wide[static_cast<size_t>(characters)] = L'\0';
    const LRESULT index = ::SendMessageW(target, addString, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    if (index < 0) {
      // An entry the list would not take is left out, so that the lines
      // still match the entries one for one.
      listed.definitions.Erase(entry);
      continue;
    }
    ::SendMessageW(target, setData, index, static_cast<LPARAM>(listed.definitions.lines[entry]));
    ++listed.filled;
  }
  ::SendMessageW(target, WM_SETREDRAW, TRUE, 0);
  if (listed.filled >= listed.definitions.size()) ::InvalidateRect(control, nullptr, TRUE);
}

// Empties the list, for entries yet to come.
void EmptyFunctionList(HWND functionList) {
  ListedEntries& listed = Listed();
  {
    ArrowKeysSuspended suspended(functionList);
    ::SendMessageW(functionList, CB_RESETCONTENT, 0, 0);
  }
  listed.functionList = functionList;
  listed.filled = 0;
  listed.definitions = {};
}

// Empties the list and starts filling it with the definitions.
void FillFunctionList(HWND functionList, Definitions definitions) {
  ListedEntries& listed = Listed();
  EmptyFunctionList(functionList);
  listed.definitions = std::move(definitions);
  if (listed.definitions.empty()) return;
  // A large script lists tens of thousands of definitions: the list gets its
  // room at once and is drawn once they are all in.
  ::SendMessageW(listed.entries ? listed.entries : functionList, listed.entries ? LB_INITSTORAGE : CB_INITSTORAGE,
                 listed.definitions.size(), listed.definitions.texts.size() * sizeof(wchar_t));
  AddEntries(kEntriesAtOnce);
}

Definitions DefinitionsIn(EditorPage& page) {
  if (!page.editor) return {};
  // The editor's own buffer, read in place: documents can be very large. It
  // stays valid until the text changes, which nothing here does.
  return ScanDefinitions(page.sci.TextInPlace());
}

long long CaretLineOf(Editor& sci) { return sci.LineFromPosition(sci.CurrentPos()) + 1; }

// Selects the caret's entry; the entries up to it are put in first.
void SelectCaretEntry(EditorPage& page) {
  ListedEntries& listed = Listed();
  if (!page.editor || !listed.control) return;
  if (auto selection = FunctionListSelection(ListedFunctionLines(), CaretLineOf(page.sci))) {
    if (*selection >= 0 && static_cast<size_t>(*selection) >= listed.filled)
      AddEntries(static_cast<size_t>(*selection) + 1 - listed.filled);
    ::SendMessageW(listed.control, CB_SETCURSEL, *selection, 0);
  }
}

// The definitions of the page's text as it is now, in the list (which is
// left alone when it holds them already), the caret's entry selected.
void ListDefinitions(EditorPage& page, Definitions definitions) {
  ListedEntries& listed = Listed();
  HWND functionList = listed.control;
  // A save, or a return to a page, mostly finds the list right already (or
  // on its way to being right); emptying and refilling it would then cost the
  // most on the largest scripts for nothing.
  const bool listedAlready = listed.functionList == functionList && definitions == listed.definitions &&
                             ::SendMessageW(functionList, CB_GETCOUNT, 0, 0) == static_cast<LRESULT>(listed.filled);
  if (!listedAlready) FillFunctionList(functionList, std::move(definitions));
  listed.page = &page;
  SelectCaretEntry(page);
  if (!listed.Complete()) ContinueLater();
}

// Scans the text a refresh left to the timer, now.
void ScanNow() {
  ListedEntries& listed = Listed();
  if (!listed.scanPending || !listed.page) return;
  listed.scanPending = false;
  ListDefinitions(*listed.page, DefinitionsIn(*listed.page));
}

void CALLBACK FillTick(HWND, UINT, UINT_PTR, DWORD) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + kTickBudget;
  ScanNow();
  while (!Listed().Complete() && Clock::now() < deadline &&
         !(HIWORD(::GetQueueStatus(QS_KEY | QS_MOUSEBUTTON)) & (QS_KEY | QS_MOUSEBUTTON))) {
    AddEntries(kEntriesPerStep);
  }
  if (Listed().Complete()) StopTicking();
}

void CompleteBeforeUse() {
  ScanNow();
  AddEntries(Listed().definitions.size());
  if (Listed().Complete()) StopTicking();
}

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
  // The list describes the text as it was at the refresh: a text still to be
  // scanned is scanned before it changes.
  void TextChanging(EditorPage& page) override {
    if (Listed().scanPending && Listed().page == &page) ScanNow();
  }
  // Entries still waiting for a page that goes would only be added after it.
  void PageDestroying(EditorPage& page) override {
    ListedEntries& listed = Listed();
    if (listed.page != &page) return;
    StopTicking();
    listed.scanPending = false;
    listed.definitions.Truncate(listed.filled);
    listed.page = nullptr;
  }
};

}  // namespace

std::span<const long long> ListedFunctionLines() { return Listed().definitions.lines; }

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
  StopTicking();
  Listed() = {};
  Listed().control = functionList;
  if (!functionList) return;
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (::GetComboBoxInfo(functionList, &info)) Listed().entries = info.hwndList;
  ::SetWindowSubclass(functionList, FunctionListKeys, kArrowKeySubclassId, 0);
}

HWND FunctionListWindow() { return Listed().control; }

namespace {
// The list goes with the main window, before its pages: nothing may be left
// that would scan or fill for them afterwards.
void ForgetFunctionList(HWND functionList) {
  if (Listed().control == functionList) Listed() = {};
}
}  // namespace

void CompleteFunctionList() { CompleteBeforeUse(); }

bool IsFunctionListComplete() { return Listed().Complete(); }

void SyncFunctionList(EditorPage& page) {
  // Until a long text is scanned its entries are not known; the scan selects
  // the caret's entry then.
  if (Listed().scanPending && Listed().page == &page) return;
  SelectCaretEntry(page);
}

void RefreshFunctionList(EditorPage& page) {
  ListedEntries& listed = Listed();
  HWND functionList = listed.control;
  if (!functionList) return;
  // A long text is scanned at the list's first tick, once the page is shown
  // (or before anything needs its entries, or before its text changes). The
  // entries of another page go at once.
  if (page.editor && static_cast<size_t>(page.sci.Length()) >= kScanLaterFrom) {
    if (listed.page != &page || listed.functionList != functionList) EmptyFunctionList(functionList);
    listed.page = &page;
    listed.scanPending = true;
    ContinueLater();
    return;
  }
  listed.scanPending = false;
  ListDefinitions(page, DefinitionsIn(page));
}

void OnFunctionListCloseUp() {
  HWND functionList = Listed().control;
  if (!functionList) return;
  CompleteBeforeUse();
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
  if (HWND functionList = Listed().control) {
    CompleteBeforeUse();
    ::SetFocus(functionList);
  }
}

PageListener& FunctionListPageListener() {
  static ListFollowsPages listener;
  return listener;
}

std::optional<std::wstring> FunctionListEntryStartingWith(const std::string& word) {
  HWND functionList = FunctionListWindow();
  if (!functionList || word.empty()) return std::nullopt;
  CompleteFunctionList();
  const LRESULT index =
      ::SendMessageA(functionList, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(word.c_str()));
  if (index == CB_ERR) return std::nullopt;
  const LRESULT length = ::SendMessageW(functionList, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR) return std::nullopt;
  std::wstring text(static_cast<size_t>(length) + 2, L'\0');
  ::SendMessageW(functionList, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(::wcsnlen(text.c_str(), text.size()));
  return text;
}

std::wstring FunctionListShownText() {
  HWND functionList = FunctionListWindow();
  if (!functionList) return {};
  CompleteFunctionList();
  const int length = ::GetWindowTextLengthW(functionList);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = ::GetWindowTextW(functionList, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}
