#include "api/insert_function_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

#include "api/api_assistance.h"
#include "api/api_list_boxes.h"
#include "api/api_matching.h"
#include "base/dialog.h"
#include "base/exception_report.h"
#include "base/handles.h"
#include "base/insert_text_message.h"
#include "base/message_box.h"
#include "base/process_state.h"
#include "base/text_format.h"
#include "base/text_helpers.h"
#include "config/text_table.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "tools/word_at_caret.h"

namespace {

constexpr UINT_PTR kSearchSubclassId = 1;
constexpr UINT_PTR kListFocusSubclassId = 2;
constexpr UINT_PTR kValueEditorSubclassId = 3;
constexpr UINT_PTR kValueFieldSubclassId = 4;
// What a text read back from a control may hold, its terminator not counted.
constexpr int kMaxReadText = 259;
constexpr size_t kMaxDetailsText = 1023;
constexpr int kParameterColumnWidth = 150;
constexpr int kValueColumnWidth = 300;
constexpr int kDropDownExtraHeight = 300;

// The one dialog there can be, and what it has made.
struct DialogState {
  HWND dialog = nullptr;
  HHOOK keyHook = nullptr;
  HWND valueEditor = nullptr;  // an edit box or a drop-down over a Value cell
  bool valueEditorIsDropDown = false;
  UniqueWindow valueLabel;  // names the value editor for screen readers
  int valueRow = -1;
  UniqueGdiObject boldFont;
  UniqueGdiObject dropDownFont;
};

DialogState& State() {
  static DialogState state;
  return state;
}

HWND Item(int id) { return ::GetDlgItem(State().dialog, id); }
HWND FunctionsBox() { return Item(IDC_INSERT_FUNCTIONS); }
HWND ParameterList() { return Item(IDC_INSERT_PARAMETERS); }

std::wstring WindowText(HWND window, int maxLength) {
  std::wstring text(static_cast<size_t>(maxLength) + 1, L'\0');
  const int length = ::GetWindowTextW(window, text.data(), maxLength + 1);
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text;
}

UserData* SelectedFunction(HWND functions) {
  const LRESULT selection = ::SendMessageW(functions, LB_GETCURSEL, 0, 0);
  return dynamic_cast<UserData*>(ListBoxRecord(functions, static_cast<int>(selection)));
}

Parameter* ParameterOfRow(HWND list, int row) {
  if (row < 0) return nullptr;
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (!::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
  return reinterpret_cast<Parameter*>(item.lParam);
}

std::wstring CellText(HWND list, int row) {
  std::wstring text(static_cast<size_t>(kMaxReadText) + 1, L'\0');
  LVITEMW item{};
  item.iSubItem = 1;
  item.pszText = text.data();
  item.cchTextMax = kMaxReadText + 1;
  const LRESULT length = ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  text.resize(std::clamp<LRESULT>(length, 0, kMaxReadText));
  return text;
}

void SetCellText(HWND list, int row, const std::wstring& value) {
  LVITEMW item{};
  item.iSubItem = 1;
  item.pszText = const_cast<wchar_t*>(value.c_str());
  ::SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

void SendSelectionChange() {
  ::SendMessageW(State().dialog, WM_COMMAND, MAKEWPARAM(IDC_INSERT_FUNCTIONS, LBN_SELCHANGE), 0);
}

// The search edit keeps the focus while Up and Down move the list below it,
// so the entry they select is told to screen readers.
void AnnounceFunction(HWND functions) {
  const LRESULT selection = ::SendMessageW(functions, LB_GETCURSEL, 0, 0);
  if (selection >= 0) ::NotifyWinEvent(EVENT_OBJECT_FOCUS, functions, OBJID_CLIENT, static_cast<LONG>(selection) + 1);
}

// --- The parameters and details of the chosen function ---

int FillParameterList(HWND functions, HWND list) {
  ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  UserData* function = SelectedFunction(functions);
  if (!function || !function->FirstParameter()) return -1;
  int row = 0;
  for (Parameter* parameter = function->FirstParameter(); parameter; parameter = parameter->Next(), ++row) {
    std::wstring name = parameter->name.value_or(std::wstring());
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_STATE | LVIF_PARAM;
    item.iItem = row;
    item.pszText = name.data();
    item.lParam = reinterpret_cast<LPARAM>(parameter);
    item.state = row == 0 ? LVIS_SELECTED : 0;
    item.stateMask = LVIS_SELECTED;
    ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  return 0;
}

void ShowParameterDetails(int row) {
  const Parameter* parameter = row >= 0 ? ParameterOfRow(ParameterList(), row) : nullptr;
  SetItemText(State().dialog, IDC_INSERT_PARAMETER_NAME,
              parameter ? parameter->name.value_or(std::wstring()) : std::wstring());
  SetItemText(State().dialog, IDC_INSERT_PARAMETER_DESCRIPTION,
              parameter ? parameter->description.value_or(std::wstring()) : std::wstring());
}

void ShowFunctionDetails(HWND functions, int detailsId) {
  const UserData* function = SelectedFunction(functions);
  if (!function) {
    SetItemText(State().dialog, detailsId, {});
    return;
  }
  auto field = [](const OptionalText& text) -> std::wstring_view {
    return text ? std::wstring_view(*text) : std::wstring_view(L"(null)");
  };
  std::wstring details =
      FormatWide(L"%s\r\n\r\nDescription:\r\n%s\r\n\r\nReturn Value:\r\n%s\r\n", field(function->prototype),
                 field(function->description), field(function->returnDescription))
          .value_or(std::wstring());
  if (details.size() > kMaxDetailsText) details.resize(kMaxDetailsText);
  SetItemText(State().dialog, detailsId, details);
}

void OnFunctionChosen() {
  const int result = FillParameterList(FunctionsBox(), ParameterList());
  ShowParameterDetails(result);
  ShowFunctionDetails(FunctionsBox(), IDC_INSERT_DETAILS);
}

// --- Editing a value in place ---

void CommitValue(HWND editor) {
  DialogState& state = State();
  if (state.valueRow < 0) return;
  const std::wstring value = WindowText(editor, kMaxReadText);
  HWND list = ParameterList();
  SetCellText(list, state.valueRow, value);
  if (Parameter* parameter = ParameterOfRow(list, state.valueRow)) parameter->value = value;
  state.valueRow = -1;
}

void ForgetValueEditor(HWND editor) {
  DialogState& state = State();
  if (state.valueEditor != editor) return;
  state.valueEditor = nullptr;
  state.valueLabel.reset();
  state.dropDownFont.reset();
}

// Either editor keeps its text when it goes. The edit box closes when it
// loses the focus (refData 1); the drop-down is closed by its edit field.
LRESULT CALLBACK ValueEditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR closesOnFocusLoss) {
  switch (message) {
    case WM_KILLFOCUS:
      if (closesOnFocusLoss) {
        const LRESULT result = ::DefSubclassProc(editor, message, wParam, lParam);
        ::DestroyWindow(editor);
        return result;
      }
      break;
    case WM_DESTROY:
      GuardProcedure(0, [&] {
        CommitValue(editor);
        return 0;
      });
      break;
    case WM_NCDESTROY:
      ForgetValueEditor(editor);
      ::RemoveWindowSubclass(editor, ValueEditorProc, kValueEditorSubclassId);
      break;
    default:
      break;
  }
  return ::DefSubclassProc(editor, message, wParam, lParam);
}

LRESULT CALLBACK ValueFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_KILLFOCUS) {
    const LRESULT result = ::DefSubclassProc(field, message, wParam, lParam);
    HWND dropDown = ::GetParent(field);
    HWND gaining = reinterpret_cast<HWND>(wParam);
    // The drop-down itself passes the focus straight back to its field.
    if (dropDown && gaining != dropDown && !::IsChild(dropDown, gaining)) ::SendMessageW(dropDown, WM_CLOSE, 0, 0);
    return result;
  }
  if (message == WM_NCDESTROY) ::RemoveWindowSubclass(field, ValueFieldProc, kValueFieldSubclassId);
  return ::DefSubclassProc(field, message, wParam, lParam);
}

BOOL CALLBACK SubclassValueField(HWND child, LPARAM) {
  ::SetWindowSubclass(child, ValueFieldProc, kValueFieldSubclassId, 0);
  return TRUE;
}

void FillValueChoices(HWND dropDown, const std::wstring& possibleValues) {
  if (possibleValues.find(L',') != std::wstring::npos) {
    size_t start = 0;
    for (;;) {
      const size_t comma = possibleValues.find(L',', start);
      const std::wstring piece =
          possibleValues.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
      if (!piece.empty()) ::SendMessageW(dropDown, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(piece.c_str()));
      if (comma == std::wstring::npos) break;
      start = comma + 1;
    }
    return;
  }
  const ApiDatabase* database = Api();
  if (!database) return;
  for (const Constant* constant = database->FirstConstant(); constant; constant = constant->Next()) {
    if (constant->name && MatchWildcard(*constant->name, possibleValues))
      ::SendMessageW(dropDown, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(constant->name->c_str()));
  }
}

HFONT CreateDropDownFont() {
  HDC screen = ::GetDC(nullptr);
  const int pixelsPerInch = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ::ReleaseDC(nullptr, screen);
  return ::CreateFontW(-::MulDiv(7, pixelsPerInch, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       L"MS Shell Dlg");
}

// A hidden label directly before the editor names it: "Value of text:".
void NameValueEditor(HWND list, const Parameter* parameter) {
  const std::wstring name = parameter ? parameter->name.value_or(std::wstring()) : std::wstring();
  const std::wstring label = FormatWide(L"%s %s:", Text(TextId::IDS_INSERT_FUNC_PARAMVALUE), name)
                                 .value_or(Text(TextId::IDS_INSERT_FUNC_PARAMVALUE));
  State().valueLabel.reset(::CreateWindowExW(0, WC_STATICW, label.c_str(), WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0, list,
                                             nullptr, Process().instance, nullptr));
}

void BeginValueEdit(int row, HWND list) {
  DialogState& state = State();
  if (state.valueEditor) return;
  // An empty list has no cell to edit.
  if (::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) <= 0) return;
  if (row < 0) row = static_cast<int>(::SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0));
  if (row < 0) row = 0;
  state.valueRow = row;

  RECT cell{};
  cell.top = 1;
  cell.left = LVIR_BOUNDS;
  ::SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
  const std::wstring current = CellText(list, row);
  const Parameter* parameter = ParameterOfRow(list, row);
  NameValueEditor(list, parameter);

  HWND editor = nullptr;
  if (parameter && parameter->possibleValues) {
    state.dropDownFont.reset(CreateDropDownFont());
    editor =
        ::CreateWindowExW(0, WC_COMBOBOXW, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN,
                          cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top + kDropDownExtraHeight,
                          list, nullptr, Process().instance, nullptr);
    if (!editor) {
      state.valueRow = -1;
      state.valueLabel.reset();
      return;
    }
    state.valueEditor = editor;
    state.valueEditorIsDropDown = true;
    ::SendMessageW(editor, WM_SETFONT, reinterpret_cast<WPARAM>(state.dropDownFont.get()), TRUE);
    ::SetWindowSubclass(editor, ValueEditorProc, kValueEditorSubclassId, 0);
    ::EnumChildWindows(editor, SubclassValueField, 0);
    FillValueChoices(editor, *parameter->possibleValues);
    const LRESULT match =
        ::SendMessageW(editor, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(current.c_str()));
    if (match != CB_ERR) {
      ::SendMessageW(editor, CB_SETCURSEL, match, 0);
    } else {
      // A value typed before that is none of the choices stays as it was.
      ::SetWindowTextW(editor, current.c_str());
    }
  } else {
    editor = ::CreateWindowExW(
        0, WC_EDITW, current.c_str(),
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | ES_WANTRETURN | ES_AUTOVSCROLL | ES_AUTOHSCROLL, cell.left, cell.top,
        cell.right - cell.left, cell.bottom - cell.top, list, nullptr, Process().instance, nullptr);
    if (!editor) {
      state.valueRow = -1;
      state.valueLabel.reset();
      return;
    }
    state.valueEditor = editor;
    state.valueEditorIsDropDown = false;
    ::SendMessageW(editor, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    ::SetWindowSubclass(editor, ValueEditorProc, kValueEditorSubclassId, 1);
  }
  ::SetFocus(editor);
}

// Closes the value editor, keeping its text, and returns to the list.
void EndValueEdit() {
  DialogState& state = State();
  if (!state.valueEditor) return;
  ::SendMessageW(state.valueEditor, WM_CLOSE, 0, 0);
  if (HWND list = ParameterList()) ::SetFocus(list);
}

// --- Keyboard hook, search edit and list view procedures ---

LRESULT CALLBACK DialogKeyHook(int code, WPARAM key, LPARAM flags) {
  // Only a key's first press, and only once it is taken from the queue.
  const bool firstPress = (flags & (1 << 30)) == 0;
  if (code == HC_ACTION && firstPress) {
    const bool eaten = GuardProcedure(0, [&]() -> LRESULT {
                         DialogState& state = State();
                         HWND focus = ::GetFocus();
                         HWND editor = state.valueEditor;
                         if (key == VK_ESCAPE && editor && !state.valueEditorIsDropDown && focus == editor) {
                           EndValueEdit();
                           return 1;
                         }
                         if (key == VK_RETURN && focus && focus == ParameterList()) {
                           BeginValueEdit(static_cast<int>(::SendMessageW(focus, LVM_GETSELECTIONMARK, 0, 0)), focus);
                           return 1;
                         }
                         if (key == VK_RETURN && editor && focus && (focus == editor || ::IsChild(editor, focus))) {
                           EndValueEdit();
                           return 1;
                         }
                         return 0;
                       }) != 0;
    if (eaten) return 1;
  }
  return ::CallNextHookEx(State().keyHook, code, key, flags);
}

void MoveFunctionSelection(int step) {
  HWND functions = FunctionsBox();
  const LRESULT selection = ::SendMessageW(functions, LB_GETCURSEL, 0, 0);
  const LRESULT count = ::SendMessageW(functions, LB_GETCOUNT, 0, 0);
  const LRESULT target = selection + step;
  if ((step < 0 && selection > 0) || (step > 0 && target < count)) {
    ::SendMessageW(functions, LB_SETCURSEL, target, 0);
    SendSelectionChange();
  }
  AnnounceFunction(functions);
}

LRESULT CALLBACK SearchEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_DOWN) return 1;
      break;
    case WM_KEYUP:
      if (wParam == VK_UP || wParam == VK_DOWN) {
        GuardProcedure(0, [&] {
          MoveFunctionSelection(wParam == VK_UP ? -1 : 1);
          return 0;
        });
        return 1;
      }
      if (wParam == VK_TAB) break;
      GuardProcedure(0, [&] {
        if (const ApiDatabase* database = Api()) {
          const std::wstring filter = WindowText(edit, kMaxReadText);
          FillFunctionListBox(FunctionsBox(), *database, filter, FunctionListMode::Search);
        }
        SendSelectionChange();
        return 0;
      });
      break;
    case WM_NCDESTROY:
      ::RemoveWindowSubclass(edit, SearchEditProc, kSearchSubclassId);
      break;
    default:
      break;
  }
  return ::DefSubclassProc(edit, message, wParam, lParam);
}

LRESULT CALLBACK ParameterListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_SETFOCUS && ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) > 0 &&
      ::SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0) < 0) {
    // Focusing the list selects its first row.
    ::PostMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
  }
  if (message == WM_NCDESTROY) ::RemoveWindowSubclass(list, ParameterListProc, kListFocusSubclassId);
  return ::DefSubclassProc(list, message, wParam, lParam);
}

// --- The dialog ---

void SetUpParameterColumns(HWND list) {
  ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  const TextId titles[] = {TextId::IDS_INSERT_FUNC_PARAMETER, TextId::IDS_INSERT_FUNC_PARAMVALUE};
  const int widths[] = {kParameterColumnWidth, kValueColumnWidth};
  for (int i = 0; i < 2; ++i) {
    std::wstring title = Text(titles[i]);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.cx = widths[i];
    column.pszText = title.data();
    ::SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
}

HFONT CreateBoldFont() {
  LOGFONTW font{};
  ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  return ::CreateFontW(font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, FW_BOLD, font.lfItalic,
                       font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision, font.lfClipPrecision,
                       font.lfQuality, font.lfPitchAndFamily, font.lfFaceName);
}

void InitialiseDialog(HWND dialog, const std::string* searchText) {
  DialogState& state = State();
  state.dialog = dialog;
  SetItemText(dialog, IDOK, Text(TextId::IDS_OK));
  SetItemText(dialog, IDCANCEL, Text(TextId::IDS_CANCEL));
  ::SetWindowTextW(dialog, Text(TextId::IDS_INSERT_WINDOW_TITLE).c_str());
  state.keyHook = ::SetWindowsHookExW(WH_KEYBOARD, DialogKeyHook, nullptr, ::GetCurrentThreadId());
  Process().activeDialog = dialog;

  const ApiDatabase* database = Api();
  if (database) FillFunctionListBox(FunctionsBox(), *database, std::nullopt, FunctionListMode::Search);
  SetUpParameterColumns(ParameterList());
  ::SetWindowSubclass(ParameterList(), ParameterListProc, kListFocusSubclassId, 0);
  ::SetWindowSubclass(Item(IDC_INSERT_SEARCH), SearchEditProc, kSearchSubclassId, 0);
  state.boldFont.reset(CreateBoldFont());
  ::SendMessageW(Item(IDC_INSERT_PARAMETER_NAME), WM_SETFONT, reinterpret_cast<WPARAM>(state.boldFont.get()), TRUE);
  SendSelectionChange();

  if (searchText) {
    const std::wstring search = WideFromAnsi(*searchText);
    SetItemText(dialog, IDC_INSERT_SEARCH, search);
    if (database) FillFunctionListBox(FunctionsBox(), *database, search, FunctionListMode::Search);
    SendSelectionChange();
  }
}

void CloseDialog(HWND dialog) {
  ::DestroyWindow(dialog);
  if (Process().activeDialog == dialog) Process().activeDialog = nullptr;
}

// The composed call is too long to insert; the dialog stays open with its
// values so that one of them can be shortened.
void RefuseLongCall(HWND dialog) {
  const std::wstring text =
      FormatWide(L"The call is longer than %u characters and was not inserted. Shorten one of its values.",
                 static_cast<unsigned>(kMaxCallLength))
          .value_or(std::wstring());
  ShowMessageBox(dialog, text, Text(TextId::APP_NAME), MB_OK | MB_ICONWARNING);
}

void OnOk(HWND dialog) {
  // A value being edited counts.
  if (State().valueEditor) EndValueEdit();
  if (const UserData* function = SelectedFunction(FunctionsBox())) {
    const std::optional<std::wstring> call = ComposeCall(*function);
    if (!call) {
      RefuseLongCall(dialog);
      return;
    }
    SendInsertText(::GetWindow(dialog, GW_OWNER), call->c_str());
  }
  CloseDialog(dialog);
}

void OnNotify(const NMHDR& header) {
  if (header.idFrom != IDC_INSERT_PARAMETERS) return;
  if (header.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    const UINT state = change.uNewState;
    if (change.iItem >= 0 && (state == LVIS_SELECTED || state == (LVIS_SELECTED | LVIS_FOCUSED))) {
      ShowParameterDetails(change.iItem);
    } else {
      ShowParameterDetails(-1);
    }
  } else if (header.code == NM_CLICK) {
    const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
    LVHITTESTINFO hit{};
    hit.pt = click.ptAction;
    ::SendMessageW(header.hwndFrom, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hit.iItem >= 0 && hit.iSubItem == 1) BeginValueEdit(hit.iItem, header.hwndFrom);
  }
}

INT_PTR CALLBACK InsertFunctionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  GuardProcedure(0, [&]() -> LRESULT {
    switch (message) {
      case WM_INITDIALOG:
        InitialiseDialog(dialog, reinterpret_cast<const std::string*>(lParam));
        break;
      case WM_COMMAND:
        if (LOWORD(wParam) == IDC_INSERT_FUNCTIONS && HIWORD(wParam) == LBN_SELCHANGE) {
          OnFunctionChosen();
        } else if (LOWORD(wParam) == IDOK) {
          OnOk(dialog);
        } else if (LOWORD(wParam) == IDCANCEL) {
          CloseDialog(dialog);
        }
        break;
      case WM_NOTIFY:
        if (lParam) OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        break;
      case WM_CLOSE:
        ::SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        if (Process().activeDialog == dialog) Process().activeDialog = nullptr;
        break;
      case WM_DESTROY: {
        DialogState& state = State();
        if (state.keyHook) ::UnhookWindowsHookEx(state.keyHook);
        state.keyHook = nullptr;
        break;
      }
      case WM_NCDESTROY: {
        // The controls are gone with their fonts' last user.
        DialogState& state = State();
        if (state.dialog == dialog) state = DialogState{};
        if (Process().activeDialog == dialog) Process().activeDialog = nullptr;
        break;
      }
      default:
        break;
    }
    return 0;
  });
  return FALSE;
}

}  // namespace

std::wstring ComposeCallText(const UserData& function) {
  std::wstring call = function.name.value_or(std::wstring());
  call += L'(';
  bool first = true;
  for (const Parameter* parameter = function.FirstParameter(); parameter; parameter = parameter->Next()) {
    if (!first) call += L", ";
    first = false;
    call += parameter->value ? *parameter->value : parameter->name.value_or(std::wstring());
  }
  call += L')';
  return call;
}

std::optional<std::wstring> ComposeCall(const UserData& function) {
  std::wstring call = ComposeCallText(function);
  if (call.size() > kMaxCallLength) return std::nullopt;
  return call;
}

void OpenInsertFunctionDialog(HWND owner, const std::optional<std::string>& searchText) {
  DialogState& state = State();
  if (state.dialog && ::IsWindow(state.dialog) && ::GetWindow(state.dialog, GW_OWNER) == owner) {
    // Forward, with the focus where the user left it in the dialog.
    ::ShowWindow(state.dialog, SW_SHOW);
    ::SetActiveWindow(state.dialog);
    return;
  }
  const std::string* search = searchText ? &*searchText : nullptr;
  HWND dialog = CreateModelessDialog(owner, IDD_INSERT_FUNCTION, InsertFunctionProc, reinterpret_cast<LPARAM>(search));
  if (!dialog) return;
  // The search text is where the user starts.
  ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, IDC_INSERT_SEARCH)), TRUE);
}

void OpenInsertFunctionDialogForWord(HWND owner) {
  std::optional<std::string> word;
  if (EditorPage* page = CurrentPage(); page && page->editor) word = WordAtCaret(page->sci);
  OpenInsertFunctionDialog(owner, word);
}

HWND InsertFunctionDialogWindow() { return State().dialog; }

void CloseInsertFunctionDialog() {
  if (HWND dialog = State().dialog) CloseDialog(dialog);
}
