#include "config/options_dialog.h"

#include <commctrl.h>

#include <array>
#include <string>
#include <vector>

#include "base/colour_dialog.h"
#include "base/dialog.h"
#include "base/exception_report.h"
#include "base/handles.h"
#include "base/process_state.h"
#include "config/options_rows.h"
#include "config/settings_store.h"
#include "config/text_table.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kKeyColumnWidth = 180;
constexpr int kValueColumnWidth = 200;
constexpr int kDropDownExtraHeight = 300;
constexpr int kCellEditorId = 100;
constexpr UINT_PTR kListSubclassId = 0;
constexpr UINT_PTR kCellEditorSubclassId = 1;

// The colours kept for the rest of the run: the "Custom..." colour of each
// row and the custom colours of the system's colour chooser. Black at first.
struct CustomColours {
  std::vector<COLORREF> rows = std::vector<COLORREF>(SettingsTable().size(), RGB(0, 0, 0));
  std::array<COLORREF, 16> chooser{};
};

CustomColours& Customs() {
  static CustomColours colours;
  return colours;
}

// One open Options dialog and the one in-place editor it may have.
struct OptionsSession {
  std::wstring settingsPath;  // the file the dialog reads, fixed while it is open
  HWND dialog = nullptr;
  HWND list = nullptr;
  HHOOK keyHook = nullptr;

  HWND cellEditor = nullptr;  // the edit box or drop-down over a value cell
  HWND cellLabel = nullptr;   // hidden label just before it, naming it by the row's key
  UniqueGdiObject cellFont;   // the drop-down's font
  int editRow = -1;           // the list row being edited
  int colourRow = -1;         // the settings row whose colour drop-down is open
  SettingKind editKind = SettingKind::Text;
  bool choosingColour = false;  // the colour chooser has the focus for now
};

// Only one Options dialog is open at a time; the keyboard hook finds it here.
OptionsSession* activeSession = nullptr;

// ---- The list's cells

std::wstring CellText(HWND list, int row, int column) {
  // Grown until the whole text fits: a value (a long search path) must not be
  // cut short on its way back to the file.
  for (size_t size = 260;; size *= 2) {
    std::wstring text(size, L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(size);
    const auto copied =
        static_cast<size_t>(::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
    if (copied + 1 < size || size >= (1u << 20)) {
      text.resize(copied < size ? copied : size - 1);
      return text;
    }
  }
}

void SetCellText(HWND list, int row, int column, const std::wstring& text) {
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  ::SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

// The settings row a list row stands for (its item data), or none.
const SettingDef* RowSetting(HWND list, int row, size_t* index = nullptr) {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (!::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
  const auto settingIndex = static_cast<size_t>(item.lParam);
  if (settingIndex >= SettingsTable().size()) return nullptr;
  if (index) *index = settingIndex;
  return &SettingsTable()[settingIndex];
}

void FillRows(const OptionsSession& session) {
  HWND list = session.list;
  ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  const std::span<const SettingDef> table = SettingsTable();
  for (size_t i = 0; i < table.size(); ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    item.iItem = static_cast<int>(i);
    item.pszText = const_cast<wchar_t*>(table[i].key);
    item.lParam = static_cast<LPARAM>(i);
    if (i == 0) item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    const int row = static_cast<int>(::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (row < 0) continue;
    SetCellText(list, row, 1,
                ShownValue(table[i], ReadSettingText(session.settingsPath, table[i].section, table[i].key)));
  }
  ::SendMessageW(list, LVM_SETSELECTIONMARK, 0, 0);
}

void AddColumn(HWND list, int index, const std::wstring& text, int width) {
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.pszText = const_cast<wchar_t*>(text.c_str());
  column.cx = width;
  column.iSubItem = index;
  ::SendMessageW(list, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
}

// ---- The colour drop-down

COLORREF ChoiceColour(const OptionsSession& session, int choice) {
  if (choice >= 0 && choice < kCustomColourChoice) return NamedColours()[static_cast<size_t>(choice)].colour;
  const std::vector<COLORREF>& rows = Customs().rows;
  return session.colourRow >= 0 && static_cast<size_t>(session.colourRow) < rows.size() ? rows[session.colourRow]
                                                                                        : RGB(0, 0, 0);
}

int SelectedChoice(HWND dropDown) {
  const auto selected = ::SendMessageW(dropDown, CB_GETCURSEL, 0, 0);
  if (selected == CB_ERR) return -1;
  const auto choice = static_cast<int>(::SendMessageW(dropDown, CB_GETITEMDATA, selected, 0));
  return choice >= 0 && choice < kColourChoiceCount ? choice : -1;
}

void FillColourChoices(OptionsSession& session, size_t settingIndex, const std::wstring& cellText) {
  HWND dropDown = session.cellEditor;
  session.colourRow = static_cast<int>(settingIndex);
  const SettingDef& row = SettingsTable()[settingIndex];
  // A text without three numbers (an empty value) opens on the colour the
  // editor paints such a style in, so closing the drop-down keeps the look.
  const ColourSelection selection =
      SelectionForCell(cellText, UncolouredStyleColour(session.settingsPath, IsBackgroundKey(row.key)));
  if (selection.customColour) Customs().rows[settingIndex] = *selection.customColour;

  ::SendMessageW(dropDown, CB_RESETCONTENT, 0, 0);
  // The names are kept as the items' strings, so a screen reader reads them
  // (CB_GETLBTEXT) although the items are drawn with their swatches.
  for (int choice = 0; choice < kColourChoiceCount; ++choice) {
    const auto item =
        ::SendMessageW(dropDown, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ColourChoiceName(choice).c_str()));
    if (item >= 0) ::SendMessageW(dropDown, CB_SETITEMDATA, item, choice);
  }
  ::SendMessageW(dropDown, CB_SETCURSEL, selection.choice, 0);
}

void DrawColourChoice(const OptionsSession& session, const DRAWITEMSTRUCT& draw) {
  HDC dc = draw.hDC;
  const RECT& area = draw.rcItem;
  const bool selected = (draw.itemState & ODS_SELECTED) != 0;
  ::FillRect(dc, &area, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  if (draw.itemID != static_cast<UINT>(-1)) {
    const auto choice = static_cast<int>(draw.itemData);
    if (choice >= 0 && choice < kColourChoiceCount) {
      UniqueGdiObject pen(::CreatePen(PS_SOLID, 0, RGB(0, 0, 0)));
      UniqueGdiObject brush(::CreateSolidBrush(ChoiceColour(session, choice)));
      HGDIOBJ oldPen = ::SelectObject(dc, pen.get());
      HGDIOBJ oldBrush = ::SelectObject(dc, brush.get());
      ::Rectangle(dc, area.left + 4, area.top + 2, area.left + 28, area.bottom - 2);
      ::SelectObject(dc, oldBrush);
      ::SelectObject(dc, oldPen);
      const std::wstring& name = ColourChoiceName(choice);
      const int oldMode = ::SetBkMode(dc, TRANSPARENT);
      ::ExtTextOutW(dc, area.left + 36, area.top + 2, 0, nullptr, name.c_str(), static_cast<UINT>(name.size()),
                    nullptr);
      ::SetBkMode(dc, oldMode);
    }
  }
  if (draw.itemState & ODS_FOCUS) ::DrawFocusRect(dc, &area);
}

// "Custom..." was chosen: the system's chooser, starting from the row's own
// colour; a confirmed colour becomes the row's and shows in the cell at once.
void ChooseCustomColour(OptionsSession& session) {
  if (session.colourRow < 0) return;
  CustomColours& customs = Customs();
  CHOOSECOLORW request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = session.list;
  request.rgbResult = customs.rows[session.colourRow];
  request.lpCustColors = customs.chooser.data();
  request.Flags = CC_FULLOPEN | CC_RGBINIT;
  // The chooser takes the focus from the drop-down, which must stay open
  // meanwhile: its choice is the one being made.
  session.choosingColour = true;
  const bool chosen = ShowColourDialog(request);
  session.choosingColour = false;
  if (!session.cellEditor) return;
  if (chosen) {
    customs.rows[session.colourRow] = request.rgbResult;
    SetCellText(session.list, session.editRow, 1, ColourCellText(request.rgbResult));
    ::InvalidateRect(session.cellEditor, nullptr, TRUE);
  }
  if (::GetFocus() != session.cellEditor) ::SetFocus(session.cellEditor);
}

// ---- Editing a cell

// What the editor holds, as the cell's new text; none when it leaves the
// cell as it is.
std::optional<std::wstring> EditorValue(const OptionsSession& session) {
  HWND editor = session.cellEditor;
  switch (session.editKind) {
    case SettingKind::Text: {
      const int length = ::GetWindowTextLengthW(editor);
      std::wstring text(static_cast<size_t>(length) + 1, L'\0');
      const int copied = ::GetWindowTextW(editor, text.data(), length + 1);
      text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
      return text;
    }
    case SettingKind::OnOff: {
      const auto selected = ::SendMessageW(editor, CB_GETCURSEL, 0, 0);
      if (selected == CB_ERR) return std::wstring();
      const auto length = ::SendMessageW(editor, CB_GETLBTEXTLEN, selected, 0);
      if (length == CB_ERR) return std::wstring();
      std::wstring text(static_cast<size_t>(length) + 1, L'\0');
      ::SendMessageW(editor, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<size_t>(length));
      return text;
    }
    case SettingKind::Colour: {
      const int choice = SelectedChoice(editor);
      if (choice < 0) return std::nullopt;
      return ColourCellText(ChoiceColour(session, choice));
    }
  }
  return std::nullopt;
}

// Closes the in-place editor; the cell takes what it holds. With
// `focusList` the list gets the focus back first (Enter, Escape, Tab), so
// the focus never drops to nowhere.
void EndEdit(OptionsSession& session, bool focusList) {
  HWND editor = session.cellEditor;
  if (!editor) return;
  const int row = session.editRow;
  const std::optional<std::wstring> value = EditorValue(session);
  // Cleared first: the editor's own loss of focus, on its way out, must find
  // nothing left to end.
  session.cellEditor = nullptr;
  session.editRow = -1;
  if (row >= 0 && value) SetCellText(session.list, row, 1, *value);
  if (focusList) ::SetFocus(session.list);
  ::DestroyWindow(editor);
  if (session.cellLabel) ::DestroyWindow(session.cellLabel);
  session.cellLabel = nullptr;
  session.cellFont.reset();
}

LRESULT CALLBACK CellEditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto& session = *reinterpret_cast<OptionsSession*>(data);
  return GuardProcedure(0, [&]() -> LRESULT {
    switch (message) {
      case WM_KILLFOCUS: {
        const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
        const auto gaining = reinterpret_cast<HWND>(wParam);
        const bool staysInside = gaining && (gaining == window || ::IsChild(window, gaining));
        if (window == session.cellEditor && !staysInside && !session.choosingColour) EndEdit(session, false);
        return result;
      }
      case WM_GETDLGCODE:
        // Tab closes a drop-down and goes back to the list, instead of
        // moving on to the next control.
        if (session.editKind != SettingKind::Text)
          return ::DefSubclassProc(window, message, wParam, lParam) | DLGC_WANTTAB;
        break;
      case WM_KEYDOWN:
        if (wParam == VK_TAB && session.editKind != SettingKind::Text) {
          EndEdit(session, true);
          return 0;
        }
        break;
      case WM_NCDESTROY:
        ::RemoveWindowSubclass(window, CellEditorProc, kCellEditorSubclassId);
        break;
      default:
        break;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
  });
}

HWND CreateCellLabel(HWND list, const wchar_t* key) {
  // Not shown: the row's key is in the row itself. It only names the editor,
  // as the label directly before it.
  return ::CreateWindowExW(0, L"Static", key, WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0, list, nullptr,
                           ::GetModuleHandleW(nullptr), nullptr);
}

void BeginEdit(OptionsSession& session, int row) {
  // One editor at a time: a second begin leaves the first editing its row.
  if (session.cellEditor || row < 0) return;
  HWND list = session.list;
  size_t settingIndex = 0;
  const SettingDef* setting = RowSetting(list, row, &settingIndex);
  if (!setting) return;
  RECT cell{};
  cell.top = 1;
  cell.left = LVIR_BOUNDS;
  if (!::SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell))) return;
  const std::wstring text = CellText(list, row, 1);
  HINSTANCE instance = ::GetModuleHandleW(nullptr);

  session.editRow = row;
  session.editKind = setting->kind;
  HWND label = CreateCellLabel(list, setting->key);
  HWND editor = nullptr;
  if (setting->kind == SettingKind::Text) {
    editor =
        ::CreateWindowExW(0, L"Edit", text.c_str(),
                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | ES_WANTRETURN | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                          cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, list,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCellEditorId)), instance, nullptr);
    if (editor) ::SendMessageW(editor, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), 0);
  } else {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
    if (setting->kind == SettingKind::Colour) style |= CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    editor = ::CreateWindowExW(0, L"ComboBox", L"", style, cell.left, cell.top, cell.right - cell.left,
                               cell.bottom - cell.top + kDropDownExtraHeight, list,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCellEditorId)), instance, nullptr);
    if (editor) {
      HDC screen = ::GetDC(nullptr);
      const int height = -::MulDiv(7, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
      ::ReleaseDC(nullptr, screen);
      session.cellFont.reset(::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                           OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                           DEFAULT_PITCH | FF_DONTCARE, L"MS Shell Dlg"));
      ::SendMessageW(editor, WM_SETFONT, reinterpret_cast<WPARAM>(session.cellFont.get()), 0);
      if (setting->kind == SettingKind::Colour) {
        // Owner-drawn items are as tall as their text and the swatch's margin.
        int itemHeight = 16;
        if (HDC dc = ::GetDC(editor)) {
          HGDIOBJ old = ::SelectObject(dc, session.cellFont.get());
          TEXTMETRICW metrics{};
          if (::GetTextMetricsW(dc, &metrics)) itemHeight = metrics.tmHeight + 4;
          ::SelectObject(dc, old);
          ::ReleaseDC(editor, dc);
        }
        ::SendMessageW(editor, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), itemHeight);
        ::SendMessageW(editor, CB_SETITEMHEIGHT, 0, itemHeight);
      }
    }
  }
  if (!editor) {
    if (label) ::DestroyWindow(label);
    session.editRow = -1;
    session.cellFont.reset();
    return;
  }
  // The label directly before the editor in the z-order names it.
  if (label) {
    ::SetWindowPos(label, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetWindowPos(editor, label, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  session.cellEditor = editor;
  session.cellLabel = label;

  if (setting->kind == SettingKind::OnOff) {
    ::SendMessageW(editor, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"ON"));
    ::SendMessageW(editor, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"OFF"));
    const auto match =
        ::SendMessageW(editor, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    if (match != CB_ERR) ::SendMessageW(editor, CB_SETCURSEL, match, 0);
  } else if (setting->kind == SettingKind::Colour) {
    FillColourChoices(session, settingIndex, text);
  }
  ::SetWindowSubclass(editor, CellEditorProc, kCellEditorSubclassId, reinterpret_cast<DWORD_PTR>(&session));
  ::SetFocus(editor);
  if (setting->kind == SettingKind::Text) ::SendMessageW(editor, EM_SETSEL, 0, -1);
}

int RowAtSelectionMark(HWND list) {
  const auto mark = static_cast<int>(::SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0));
  return mark < 0 ? 0 : mark;
}

// ---- The list and the keyboard

LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto& session = *reinterpret_cast<OptionsSession*>(data);
  return GuardProcedure(0, [&]() -> LRESULT {
    switch (message) {
      case WM_DRAWITEM: {
        const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (draw.CtlType == ODT_COMBOBOX && draw.hwndItem == session.cellEditor) {
          DrawColourChoice(session, draw);
          return TRUE;
        }
        break;
      }
      case WM_COMMAND:
        if (reinterpret_cast<HWND>(lParam) == session.cellEditor && session.cellEditor &&
            HIWORD(wParam) == CBN_SELCHANGE && session.editKind == SettingKind::Colour &&
            SelectedChoice(session.cellEditor) == kCustomColourChoice) {
          ChooseCustomColour(session);
          return 0;
        }
        break;
      case WM_VSCROLL:
      case WM_HSCROLL:
        // The editor sits over its cell; a scrolled list would leave it
        // over another row.
        EndEdit(session, false);
        break;
      case WM_NCDESTROY:
        ::RemoveWindowSubclass(window, ListProc, kListSubclassId);
        break;
      default:
        break;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
  });
}

// Escape and Enter while the dialog is open: they close or open the
// in-place editor instead of ending the dialog.
LRESULT CALLBACK KeyHook(int code, WPARAM key, LPARAM keyData) {
  const LRESULT swallowed = GuardProcedure(0, [&]() -> LRESULT {
    // Only the first key-down of a press, as the message is taken from the
    // queue; repeats (bit 30 set) and releases are passed on.
    if (code != HC_ACTION || !activeSession || (keyData & (1 << 30)) != 0) return 0;
    OptionsSession& session = *activeSession;
    HWND focus = ::GetFocus();
    HWND editor = session.cellEditor;
    const bool inEditor = editor && focus && (focus == editor || ::IsChild(editor, focus));
    if (key == VK_ESCAPE && inEditor) {
      EndEdit(session, true);
      return 1;
    }
    if (key == VK_RETURN && inEditor) {
      EndEdit(session, true);
      return 1;
    }
    if (key == VK_RETURN && focus == session.list && !editor) {
      BeginEdit(session, RowAtSelectionMark(session.list));
      return 1;
    }
    return 0;
  });
  if (swallowed) return 1;
  return ::CallNextHookEx(nullptr, code, key, keyData);
}

// ---- The dialog

void InitOptionsDialog(HWND dialog, OptionsSession& session) {
  session.dialog = dialog;
  ::SetWindowTextW(dialog, Text(TextId::IDS_OPTIONS_WINDOW_TITLE).c_str());
  SetItemText(dialog, IDOK, Text(TextId::IDS_OK));
  SetItemText(dialog, IDCANCEL, Text(TextId::IDS_CANCEL));
  SetItemText(dialog, IDC_OPTIONS_RESTORE_DEFAULTS, Text(TextId::IDC_RESTORE_DEFAULTS));

  session.keyHook = ::SetWindowsHookExW(WH_KEYBOARD, KeyHook, nullptr, ::GetCurrentThreadId());
  activeSession = &session;
  Process().activeDialog = dialog;

  session.list = ::GetDlgItem(dialog, IDC_OPTIONS_LIST);
  ::SetWindowSubclass(session.list, ListProc, kListSubclassId, reinterpret_cast<DWORD_PTR>(&session));
  ::SendMessageW(session.list, LVM_DELETEALLITEMS, 0, 0);
  AddColumn(session.list, 0, Text(TextId::IDS_INSERT_FUNC_PARAMETER), kKeyColumnWidth);
  AddColumn(session.list, 1, Text(TextId::IDS_INSERT_FUNC_PARAMVALUE), kValueColumnWidth);
  FillRows(session);
}

void WriteAllRows(const OptionsSession& session) {
  HWND list = session.list;
  const auto rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    const SettingDef* setting = RowSetting(list, row);
    if (!setting) continue;
    const std::wstring key = CellText(list, row, 0);
    WriteSetting(setting->section, key.c_str(), ValueToWrite(CellText(list, row, 1)));
  }
}

void OnListClick(OptionsSession& session, const NMITEMACTIVATE& click) {
  LVHITTESTINFO hit{};
  hit.pt = click.ptAction;
  const auto row =
      static_cast<int>(::SendMessageW(session.list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // Only the value column opens an editor; the key column just selects.
  if (row >= 0 && hit.iItem >= 0 && hit.iSubItem == 1) BeginEdit(session, hit.iItem);
}

INT_PTR CALLBACK OptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return GuardProcedure(FALSE, [&]() -> INT_PTR {
    if (message == WM_INITDIALOG) {
      ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      InitOptionsDialog(dialog, *reinterpret_cast<OptionsSession*>(lParam));
      return TRUE;
    }
    auto* session = reinterpret_cast<OptionsSession*>(::GetWindowLongPtrW(dialog, DWLP_USER));
    if (!session) return FALSE;
    switch (message) {
      case WM_COMMAND:
        switch (LOWORD(wParam)) {
          case IDOK:
            // A value still being edited (OK by its key) counts as typed.
            EndEdit(*session, false);
            WriteAllRows(*session);
            ::EndDialog(dialog, IDOK);
            return TRUE;
          case IDCANCEL:
            ::EndDialog(dialog, IDCANCEL);
            return TRUE;
          case IDC_OPTIONS_RESTORE_DEFAULTS:
            EndEdit(*session, false);
            WriteDefaultSettings();
            FillRows(*session);
            return TRUE;
          default:
            return FALSE;
        }
      case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.hwndFrom == session->list && header.code == static_cast<UINT>(NM_CLICK)) {
          OnListClick(*session, *reinterpret_cast<const NMITEMACTIVATE*>(lParam));
          return TRUE;
        }
        return FALSE;
      }
      case WM_DESTROY:
        // An editor still open goes with the list, after the dialog: nothing
        // is committed or destroyed twice on the way.
        session->cellEditor = nullptr;
        session->cellLabel = nullptr;
        session->editRow = -1;
        if (session->keyHook) ::UnhookWindowsHookEx(session->keyHook);
        session->keyHook = nullptr;
        if (activeSession == session) activeSession = nullptr;
        if (Process().activeDialog == dialog) Process().activeDialog = nullptr;
        return FALSE;
      default:
        return FALSE;
    }
  });
}

}  // namespace

bool OpenOptionsDialog(HWND owner) {
  OptionsSession session;
  session.settingsPath = SettingsPath();
  return ShowModalDialog(owner, IDD_OPTIONS, OptionsProc, reinterpret_cast<LPARAM>(&session)) == IDOK;
}
