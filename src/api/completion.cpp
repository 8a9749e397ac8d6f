#include "api/completion.h"

#include <commctrl.h>

#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "api/api_assistance.h"
#include "api/api_list_boxes.h"
#include "api/completion_rules.h"
#include "api/function_list.h"
#include "base/caret_point.h"
#include "base/exception_report.h"
#include "base/procedure_slot.h"
#include "base/process_state.h"
#include "base/text_helpers.h"
#include "config/editor_styling.h"
#include "documents/editor_page.h"
#include "documents/page_events.h"
#include "documents/pages.h"
#include "tools/system_caret.h"

namespace {

constexpr int kPopupHeight = 100;

enum class PopupKind : DWORD_PTR { Member = 1, Constant = 2 };

struct CompletionState {
  CompletionMode mode = CompletionMode::None;
  // The editors and popups that carry this subsystem's procedures.
  ProcedureSlots subclassed;
  std::optional<std::wstring> tipFallbackText;
  EditorContextMenuHandler contextMenu = nullptr;
};

CompletionState& State() {
  static CompletionState state;
  return state;
}

// The current page when it has an editor and the editor may be used.
EditorPage* ActivePage() {
  if (IsClosing()) return nullptr;
  EditorPage* page = CurrentPage();
  return page && page->editor ? page : nullptr;
}

// The caret's line up to the caret, and where it is.
struct CaretText {
  std::string beforeCaret;
  Scintilla::Position caret = 0;
  Scintilla::Position lineStart = 0;
  Scintilla::Line line = 0;
};

std::string TextOfRange(Editor& sci, Scintilla::Position start, Scintilla::Position end) {
  if (end <= start) return {};
  const auto* text = static_cast<const char*>(sci.RangePointer(start, end - start));
  return text ? std::string(text, static_cast<size_t>(end - start)) : std::string();
}

CaretText ReadCaret(Editor& sci) {
  CaretText caret;
  caret.caret = sci.CurrentPos();
  caret.line = sci.LineFromPosition(caret.caret);
  caret.lineStart = sci.PositionFromLine(caret.line);
  caret.beforeCaret = TextOfRange(sci, caret.lineStart, caret.caret);
  return caret;
}

// The screen point one text line below the caret, where lists and tips go.
POINT BelowCaret(EditorPage& page) {
  Editor& sci = page.sci;
  const Scintilla::Position caret = sci.CurrentPos();
  POINT point{sci.PointXFromPosition(caret), sci.PointYFromPosition(caret)};
  ::ClientToScreen(page.editor, &point);
  point.y += sci.TextHeight(sci.LineFromPosition(caret) + 1);
  return point;
}

LRESULT CALLBACK PopupProc(HWND, UINT, WPARAM, LPARAM);

// The page's list, made when it has none; an existing one is kept whatever
// kind it was made for, and is refilled.
HWND EnsurePopup(EditorPage& page, PopupKind kind, bool& created) {
  created = page.popupList == nullptr;
  if (!created) return page.popupList;
  HWND popup = ::CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, L"LISTBOX", nullptr,
                                 WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_SORT, 0, 0, 100,
                                 kPopupHeight, page.editor, nullptr, Process().instance, nullptr);
  if (!popup) return nullptr;
  // The kind it was made for, which stays with it when it is reused.
  ::SetWindowLongPtrW(popup, GWLP_USERDATA, static_cast<LONG_PTR>(kind));
  State().subclassed.Install(popup, PopupProc);
  ::SendMessageW(popup, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  page.popupList = popup;
  return popup;
}

// Tells screen readers which entry is selected: the caret stays in the
// editor, so the list never gets the focus and is not read by itself. The
// list box's own accessible object answers for its entries (child n is entry
// n - 1).
void AnnounceSelection(HWND popup) {
  const LRESULT selection = ::SendMessageW(popup, LB_GETCURSEL, 0, 0);
  if (selection >= 0) ::NotifyWinEvent(EVENT_OBJECT_FOCUS, popup, OBJID_CLIENT, static_cast<LONG>(selection) + 1);
}

void ShowPopup(HWND popup, POINT at, int width) {
  ::MoveWindow(popup, at.x, at.y, width, kPopupHeight, TRUE);
  ::ShowWindow(popup, SW_SHOWNA);
  AnnounceSelection(popup);
}

void DestroyPopup(EditorPage& page) {
  HWND popup = page.popupList;
  page.popupList = nullptr;
  if (popup) ::DestroyWindow(popup);
}

void SelectEntry(HWND popup, LRESULT index) {
  ::SendMessageW(popup, LB_SETCURSEL, index, 0);
  AnnounceSelection(popup);
}

void Refresh() {
  switch (State().mode) {
    case CompletionMode::MemberList:
      ShowMemberList();
      break;
    case CompletionMode::ConstantList:
      ShowConstantList();
      break;
    default:
      break;
  }
}

// Key-down with a list open: the list's own keys move its selection while the
// caret stays in the editor.
std::optional<LRESULT> ListKeyDown(HWND popup, WPARAM key, LPARAM lParam) {
  const LRESULT selection = ::SendMessageW(popup, LB_GETCURSEL, 0, 0);
  const LRESULT count = ::SendMessageW(popup, LB_GETCOUNT, 0, 0);
  switch (key) {
    case VK_UP:
      SelectEntry(popup, selection - 1 < 0 ? 0 : selection - 1);
      return 0;
    case VK_DOWN:
      SelectEntry(popup, selection + 1 > count - 1 ? count - 1 : selection + 1);
      return 0;
    case VK_HOME:
      SelectEntry(popup, 0);
      return 0;
    case VK_END:
      SelectEntry(popup, count - 1);
      return 0;
    case VK_PRIOR:
    case VK_NEXT:
      ::SendMessageW(popup, WM_KEYDOWN, key, lParam);
      AnnounceSelection(popup);
      return 0;
    case VK_RETURN:
      // The release does the work.
      return 1;
    default:
      return std::nullopt;
  }
}

// Key-up: the lists open, follow the typed word and close; the result when
// the release must not reach the editor.
std::optional<LRESULT> KeyUp(WPARAM key) {
  if (key == VK_SHIFT) return std::nullopt;
  if (key == VK_OEM_PERIOD) {
    ShowMemberList();
    return std::nullopt;
  }
  EditorPage* page = ActivePage();
  if (!page) return std::nullopt;
  const bool listOpen = page->popupList != nullptr;
  switch (key) {
    case VK_RETURN:
      if (!listOpen) {
        HideCallTip();
        return std::nullopt;
      }
      AcceptCompletion();
      ClosePopupList();
      return 1;
    case VK_BACK:
      if (listOpen) Refresh();
      return std::nullopt;
    case VK_ESCAPE:
      if (listOpen) ClosePopupList();
      return std::nullopt;
    case VK_LEFT:
    case VK_RIGHT:
      ClosePopupList();
      return std::nullopt;
    default:
      if (listOpen && IsWordKey(static_cast<unsigned>(key))) Refresh();
      return std::nullopt;
  }
}

void OpenContextMenu(HWND editor, LPARAM lParam) {
  EditorPage* page = PageOfEditor(editor);
  if (!page) return;
  POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  // Both words 0xFFFF: opened from the keyboard, so at the caret, where the
  // system caret is put first (a search or a jump leaves it behind).
  if (LOWORD(lParam) == 0xFFFF && HIWORD(lParam) == 0xFFFF) {
    PlaceSystemCaret(page->sci);
    point = CaretScreenPoint(editor);
  }
  State().contextMenu(*page, point);
}

LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return State().subclassed.PassOn(window, message, wParam, lParam);
}

// In the editor's own procedure slot (base/procedure_slot.h): typing sends an
// editor three messages a character.
LRESULT CALLBACK EditorSubclassProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam) {
  // The common case decides on the message alone and goes straight on.
  switch (message) {
    case WM_CHAR:
      if (wParam < 0x20) return 0;
      if (wParam != L'(' && wParam != L')') break;
      return GuardProcedure(0, [&] {
        ClosePopupList();
        if (wParam == L'(') {
          ShowCallTip();
        } else {
          HideCallTip();
        }
        return PassOn(editor, message, wParam, lParam);
      });
    case WM_KEYDOWN:
      return GuardProcedure(0, [&] {
        EditorPage* page = ActivePage();
        if (page && page->popupList) {
          if (auto handled = ListKeyDown(page->popupList, wParam, lParam)) return *handled;
        }
        return PassOn(editor, message, wParam, lParam);
      });
    case WM_KEYUP:
      return GuardProcedure(0, [&] {
        if (auto handled = KeyUp(wParam)) return *handled;
        return PassOn(editor, message, wParam, lParam);
      });
    case WM_KILLFOCUS:
      return GuardProcedure(0, [&] {
        HideCallTip();
        if (EditorPage* page = ActivePage();
            page && page->popupList && reinterpret_cast<HWND>(wParam) != page->popupList) {
          ClosePopupList();
        }
        return PassOn(editor, message, wParam, lParam);
      });
    case WM_CONTEXTMENU:
      if (!State().contextMenu) break;
      return GuardProcedure(1, [&]() -> LRESULT {
        OpenContextMenu(editor, lParam);
        return 1;
      });
    case WM_NCDESTROY: {
      const LRESULT result = PassOn(editor, message, wParam, lParam);
      State().subclassed.Forget(editor);
      return result;
    }
    default:
      break;
  }
  return PassOn(editor, message, wParam, lParam);
}

LRESULT CALLBACK PopupProc(HWND popup, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto kind = static_cast<PopupKind>(::GetWindowLongPtrW(popup, GWLP_USERDATA));
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_RETURN && kind == PopupKind::Member) {
        GuardProcedure(0, [] {
          AcceptCompletion();
          ClosePopupList();
          return 0;
        });
        // The list itself may be gone now.
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        GuardProcedure(0, [] {
          ClosePopupList();
          return 0;
        });
        return 0;
      }
      break;
    case WM_LBUTTONDBLCLK:
      GuardProcedure(0, [] {
        AcceptCompletion();
        ClosePopupList();
        return 0;
      });
      return 0;
    case WM_NCDESTROY: {
      const LRESULT result = PassOn(popup, message, wParam, lParam);
      State().subclassed.Forget(popup);
      return result;
    }
    default:
      break;
  }
  const LRESULT result = PassOn(popup, message, wParam, lParam);
  // A key or click that moved the selection of a list that has the keyboard.
  if ((message == WM_KEYDOWN || message == WM_LBUTTONDOWN) && ::IsWindow(popup)) AnnounceSelection(popup);
  return result;
}

class CompletionFollowsPages : public PageListener {
 public:
  void PageCreated(EditorPage& page) override { AttachCompletion(page); }
};

}  // namespace

PageListener& CompletionPageListener() {
  static CompletionFollowsPages listener;
  return listener;
}

void SetEditorContextMenuHandler(EditorContextMenuHandler handler) { State().contextMenu = handler; }

CompletionMode LastCompletionMode() { return State().mode; }

void AttachCompletion(EditorPage& page) { State().subclassed.Install(page.editor, EditorSubclassProc); }

void DetachCompletion(EditorPage& page) { State().subclassed.Restore(page.editor, EditorSubclassProc); }

bool IsWordKey(unsigned virtualKey) { return IsWordKeyCode(virtualKey, ::GetAsyncKeyState(VK_SHIFT) != 0); }

void ShowMemberList() {
  if (!Styling().autoCompleteEnabled) return;
  EditorPage* page = ActivePage();
  ApiDatabase* database = Api();
  if (!page || !database) return;
  State().mode = CompletionMode::MemberList;
  Editor& sci = page->sci;
  const CaretText caret = ReadCaret(sci);
  const std::optional<std::string> word = WordBeforeCaret(caret.beforeCaret);
  if (!word) return;
  // The character before the caret is styled when the key is released, not
  // yet painted: its style is worked out now.
  if (sci.EndStyled() < caret.caret) sci.Colourise(sci.EndStyled(), caret.caret);
  const Scintilla::Position before = caret.caret - 1;
  const int styleBeforeDot = before > 0 ? sci.StyleAt(before - 1) : -1;
  if (!IsMemberContext(sci.StyleAt(before), caret.beforeCaret.back(), styleBeforeDot)) return;
  if (word->find('.') == std::string::npos) {
    ClosePopupList();
    return;
  }
  const std::wstring filter = WideFromAnsi(MemberFilter(*word));
  bool created = false;
  HWND popup = EnsurePopup(*page, PopupKind::Member, created);
  if (!popup) return;
  const int width = FillFunctionListBox(popup, *database, filter, FunctionListMode::Member);
  if (created && width == 0) {
    DestroyPopup(*page);
    return;
  }
  ShowPopup(popup, BelowCaret(*page), width);
}

void ShowConstantList() {
  EditorPage* page = ActivePage();
  ApiDatabase* database = Api();
  if (!page || !database) return;
  State().mode = CompletionMode::ConstantList;
  const CaretText caret = ReadCaret(page->sci);
  const std::optional<std::string> word = WordBeforeCaret(caret.beforeCaret);
  std::optional<std::wstring> filter;
  if (word) filter = WideFromAnsi(ConstantFilter(*word));
  POINT at = BelowCaret(*page);
  // Under an open call tip, so that both can be read.
  if (!::IsRectEmpty(&page->tipRect)) at.y = page->tipRect.bottom;
  bool created = false;
  HWND popup = EnsurePopup(*page, PopupKind::Constant, created);
  if (!popup) return;
  const int width = FillConstantListBox(popup, *database, filter);
  ShowPopup(popup, at, width);
}

void ShowCallTip() {
  if (!Styling().autoCompleteEnabled) return;
  EditorPage* page = ActivePage();
  if (!page) return;
  State().mode = CompletionMode::CallTip;
  const std::optional<std::string> word = WordBeforeCaret(ReadCaret(page->sci).beforeCaret);
  if (!word) return;
  CompletionState& state = State();
  state.tipFallbackText.reset();
  const std::wstring* text = nullptr;
  if (const ApiDatabase* database = Api()) text = FindPrototype(*database, *word);
  if (!text) {
    // A function the script defines itself.
    state.tipFallbackText = FunctionListEntryStartingWith(*word);
    if (state.tipFallbackText) text = &*state.tipFallbackText;
  }
  static wchar_t noText[] = L"";
  page->tipInfo.lpszText = text ? const_cast<wchar_t*>(text->c_str()) : noText;
  const POINT at = BelowCaret(*page);
  HWND tip = page->tipWindow;
  ::SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&page->tipInfo));
  ::SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
  ::SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&page->tipInfo));
  // A tip without text is not shown, and nothing may hang under it.
  page->tipRect = RECT{};
  if (tip && ::IsWindowVisible(tip)) {
    ::GetWindowRect(tip, &page->tipRect);
    // Its window text is the call form, which a screen reader reads out.
    ::NotifyWinEvent(EVENT_OBJECT_SHOW, tip, OBJID_WINDOW, CHILDID_SELF);
  }
}

void HideCallTip() {
  EditorPage* page = CurrentPage();
  if (!page || !page->editor) return;
  if (page->tipWindow)
    ::SendMessageW(page->tipWindow, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&page->tipInfo));
  page->tipRect = RECT{};
  State().tipFallbackText.reset();
}

void ClosePopupList() {
  if (EditorPage* page = CurrentPage()) DestroyPopup(*page);
}

void CloseEveryPopupList() {
  for (EditorPage* page = FirstPage(); page; page = page->NextPage()) DestroyPopup(*page);
}

void AcceptCompletion() {
  EditorPage* page = ActivePage();
  if (!page || !page->popupList) return;
  const LRESULT selection = ::SendMessageW(page->popupList, LB_GETCURSEL, 0, 0);
  List* record = ListBoxRecord(page->popupList, static_cast<int>(selection));
  if (!record) return;
  const OptionalText* name = nullptr;
  bool parentheses = false;
  if (auto* function = dynamic_cast<UserData*>(record)) {
    name = &function->name;
    parentheses = function->parameterCount == 0;
  } else if (auto* constant = dynamic_cast<Constant*>(record)) {
    name = &constant->name;
  } else {
    return;
  }
  Editor& sci = page->sci;
  const CaretText caret = ReadCaret(sci);
  const Scintilla::Position lineEnd = sci.LineEndPosition(caret.line);
  const AcceptedLine accepted = AcceptName(caret.beforeCaret, TextOfRange(sci, caret.caret, lineEnd),
                                           *name ? AnsiFromWide(**name) : std::string(), parentheses);
  // The whole line is replaced as a selection would be, by its length: a
  // line of a script may hold NUL bytes, which a terminated text would cut
  // off together with the rest of the line.
  sci.SetSelectionStart(caret.lineStart);
  sci.SetSelectionEnd(lineEnd);
  sci.SetTargetRange(caret.lineStart, lineEnd);
  sci.ReplaceTarget(static_cast<Scintilla::Position>(accepted.text.size()), accepted.text.data());
  const Scintilla::Position at = caret.lineStart + static_cast<Scintilla::Position>(accepted.caret);
  sci.SetAnchor(at);
  sci.SetCurrentPos(at);
}
