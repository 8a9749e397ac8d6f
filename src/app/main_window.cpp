#include "app/main_window.h"

#include <commctrl.h>

#include <string_view>

#include "api/function_list.h"
#include "app/command_table.h"
#include "app/layout.h"
#include "app/menu_state.h"
#include "app/startup.h"
#include "base/exception_report.h"
#include "base/insert_text_message.h"
#include "base/process_state.h"
#include "base/text_format.h"
#include "config/text_table.h"
#include "documents/document_io.h"
#include "documents/page_closing.h"
#include "documents/page_host.h"
#include "documents/pages.h"
#include "documents/tab_menu.h"
#include "resources/resource_ids.h"
#include "scripting/output_pane.h"
#include "scripting/test_client.h"

namespace {
// The function list's name for screen readers. Statics before a control in
// the z-order name it; this one stays hidden, the list shows what it is.
constexpr wchar_t kFunctionListLabel[] = L"F&unctions:";

HINSTANCE InstanceOf(HWND window) { return reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window, GWLP_HINSTANCE)); }

int Height(const RECT& rect) { return rect.bottom - rect.top; }
int NotNegative(int value) { return value > 0 ? value : 0; }

void MoveChild(HWND child, int x, int y, int width, int height) {
  if (child) ::SetWindowPos(child, nullptr, x, y, NotNegative(width), NotNegative(height), SWP_NOZORDER);
}

// Rectangles of the layout carry their width as the client's right edge.
void MoveChild(HWND child, const RECT& place) { MoveChild(child, place.left, place.top, place.right, Height(place)); }

int WindowHeight(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return Height(rect);
}

int WindowWidth(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return rect.right - rect.left;
}

void SetFont(HWND window, int stockFont) {
  if (window) ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(stockFont)), TRUE);
}

int LastToolbarButtonRight(HWND toolbar) {
  const auto count = ::SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0);
  RECT rect{};
  if (count < 1 || !::SendMessageW(toolbar, TB_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&rect))) return 0;
  return rect.right;
}

FunctionListPlace FunctionListPlaceOn(HWND toolbar) {
  return PlaceFunctionList(WindowWidth(toolbar), LastToolbarButtonRight(toolbar));
}

HWND CreateChild(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style, int id, int x, int y,
                 int width, int height) {
  return ::CreateWindowExW(0, windowClass, text, style, x, y, NotNegative(width), NotNegative(height), parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), InstanceOf(parent), nullptr);
}

HWND CreateChild(HWND parent, const wchar_t* windowClass, DWORD style, int id, const RECT& place) {
  return CreateChild(parent, windowClass, nullptr, style, id, place.left, place.top, place.right, Height(place));
}

HWND CreateToolbar(HWND window, const RECT& place) {
  HWND toolbar =
      CreateChild(window, TOOLBARCLASSNAMEW, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_ADJUSTABLE, 0, place);
  if (!toolbar) return nullptr;
  ::SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBADDBITMAP bitmap{HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
  ::SendMessageW(toolbar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&bitmap));
  TBBUTTON buttons[3] = {};
  const int images[3] = {STD_FILENEW, STD_FILEOPEN, STD_FILESAVE};
  const int commands[3] = {CMD_NEW, CMD_OPEN, CMD_TOOLBAR_SAVE};
  for (int i = 0; i < 3; ++i) {
    buttons[i].iBitmap = images[i];
    buttons[i].idCommand = commands[i];
    buttons[i].fsState = TBSTATE_ENABLED;
    buttons[i].fsStyle = TBSTYLE_BUTTON;
    buttons[i].iString = -1;
  }
  ::SendMessageW(toolbar, TB_ADDBUTTONSW, std::size(buttons), reinterpret_cast<LPARAM>(buttons));
  return toolbar;
}

void CreateFunctionList(MainWindow& main) {
  const FunctionListPlace place = FunctionListPlaceOn(main.toolbar);
  main.functionListLabel = CreateChild(main.toolbar, WC_STATICW, kFunctionListLabel, WS_CHILD, 0, place.x, 0, 0, 0);
  main.functionList = CreateChild(main.toolbar, WC_COMBOBOXW, nullptr,
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, IDC_FUNCTION_LIST,
                                  place.x, 0, place.width, kFunctionListDropHeight);
  SetFont(main.functionList, DEFAULT_GUI_FONT);
  AttachFunctionList(main.functionList);
}

void CreateOutputHeader(MainWindow& main, const RECT& place) {
  main.outputHeader = CreateChild(main.window, WC_TABCONTROLW,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_FLATBUTTONS, IDC_TABS, place);
  SetFont(main.outputHeader, DEFAULT_GUI_FONT);
}

// The header's one tab names the pane below it and carries it.
void NameOutputPane(MainWindow& main) {
  if (!main.outputHeader) return;
  std::wstring title = Text(TextId::IDS_OUTPUT_WINDOW);
  TCITEMW item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
  item.pszText = title.data();
  item.iImage = -1;
  item.lParam = reinterpret_cast<LPARAM>(main.outputPane);
  ::SendMessageW(main.outputHeader, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void CreateOutputPane(MainWindow& main, const RECT& place) {
  main.outputLabel = CreateChild(main.window, WC_STATICW, Text(TextId::IDS_OUTPUT_WINDOW).c_str(), WS_CHILD, 0,
                                 place.left, place.top, 0, 0);
  // Read-only: the pane shows what the program and the scripts write, and
  // typing into it would only be lost.
  main.outputPane = CreateChild(
      main.window, WC_EDITW,
      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL | ES_MULTILINE | ES_READONLY,
      0, place);
  if (!main.outputPane) return;
  SetFont(main.outputPane, ANSI_FIXED_FONT);
  ::SendMessageW(main.outputPane, EM_LIMITTEXT, 0, 0);
  AttachOutputPane(main.outputPane);
}

// Keeps the completion list one text line below the caret while the window
// moves.
void FollowPopupList() {
  EditorPage* page = CurrentPage();
  if (!page || !page->popupList || !page->editor || IsClosing()) return;
  RECT popup{};
  ::GetWindowRect(page->popupList, &popup);
  Editor& sci = page->sci;
  const Scintilla::Position caret = sci.CurrentPos();
  POINT point{sci.PointXFromPosition(caret), sci.PointYFromPosition(caret)};
  ::ClientToScreen(page->editor, &point);
  const int textHeight = sci.TextHeight(sci.LineFromPosition(caret) + 1);
  ::MoveWindow(page->popupList, point.x, point.y + textHeight, popup.right - popup.left, Height(popup), TRUE);
}

void RememberOrRestoreFocus(WPARAM activation) {
  if (IsClosing()) return;
  MainWindow& main = Main();
  if (LOWORD(activation) == WA_INACTIVE) {
    main.savedFocus = ::GetFocus();
  } else if ((activation == WA_ACTIVE || activation == WA_CLICKACTIVE) && main.savedFocus) {
    // The remembered window may have gone with a closed page.
    if (::IsWindow(main.savedFocus) && ::IsChild(main.window, main.savedFocus)) ::SetFocus(main.savedFocus);
  }
}

void CloseMainWindow(HWND window) {
  Process().closing = true;
  const int count = TabCount();
  if (count < 1) {
    Process().closing = false;
    return;
  }
  for (int i = count - 1; i >= 0; --i) {
    SelectTab(i);
    // Closed directly rather than through the Close command, which acts only
    // while an editor has the focus: a minimised or inactive window, whose
    // editor cannot take the focus, must still close.
    Pages().menuTab = i;
    if (ClosePage() == 0) {
      Process().closing = false;
      return;
    }
  }
  ::DestroyWindow(window);
}

void InsertTextAtCaret(const wchar_t* text) {
  EditorPage* page = CurrentPage();
  if (!text || !page || !page->editor) return;
  // The editors hold 8-bit text: a character the conversion cannot carry
  // makes it fail, and then nothing is inserted.
  if (auto bytes = FormatNarrow("%S", std::wstring_view(text))) {
    page->sci.AddText(static_cast<Scintilla::Position>(bytes->size()), bytes->data());
  }
}

bool IsScintillaWindow(HWND window) {
  wchar_t className[260] = {};
  ::GetClassNameW(window, className, static_cast<int>(std::size(className)));
  return std::wstring_view(className) == L"Scintilla";
}

void OnNotify(const NMHDR* header) {
  if (!header) return;
  if (header->hwndFrom && IsScintillaWindow(header->hwndFrom)) {
    OnEditorNotify(*header);
  } else if (header->idFrom == IDC_TABS && header->code == static_cast<UINT>(TCN_SELCHANGE)) {
    OnTabSelectionChange();
  } else if (header->idFrom == IDC_TABS && header->code == static_cast<UINT>(NM_RCLICK)) {
    OnTabRightClick();
  } else if (header->code == static_cast<UINT>(TTN_GETDISPINFOW)) {
    OnTabTooltip(*reinterpret_cast<NMTTDISPINFOW*>(const_cast<NMHDR*>(header)));
  }
}

LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnMainWindowCreate(window) ? 0 : -1;
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) LayoutMainWindow();
      return 0;
    case WM_MOVE:
      FollowPopupList();
      return 0;
    case WM_ACTIVATE:
      RememberOrRestoreFocus(wParam);
      return 0;
    case WM_CLOSE:
      CloseMainWindow(window);
      return 0;
    case WM_DESTROY:
      OnMainWindowDestroy();
      return 0;
    case WM_NCDESTROY:
      if (Main().window == window) {
        Main() = MainWindow{};
        Pages() = PageHost{};
      }
      break;
    case WM_NOTIFY:
      OnNotify(reinterpret_cast<const NMHDR*>(lParam));
      return 0;
    case WM_COMMAND: {
      const Command command{LOWORD(wParam), HIWORD(wParam), lParam};
      if (auto result = DispatchCommand(command)) return *result;
      break;
    }
    case WM_CONTEXTMENU:
      return 0;
    case WM_INITMENU:
      // Sent when the menu bar opens, and by the accelerator handling before
      // it looks whether a key's item is greyed: the items are brought up to
      // date then, so F3 works as soon as a search has set the find text.
      if (reinterpret_cast<HMENU>(wParam) == ::GetMenu(window)) UpdateMenuState(nullptr);
      return 0;
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_COPYDATA:
      if (lParam) OnOpenRequest(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
      return 0;
    case UM_INSERTTEXT:
      if (IsSendingInsertText()) InsertTextAtCaret(reinterpret_cast<const wchar_t*>(lParam));
      return 0;
    case UM_TESTCLIENTRESULT:
      if (IsTestClientMode()) TestClientTimer(lParam);
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

bool RegisterMainClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWndProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDI_MAIN));
  windowClass.hIconSm =
      static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(IDI_MAIN), IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                      ::GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszMenuName = L"MenuName";
  windowClass.lpszClassName = kMainWindowClass;
  return ::RegisterClassExW(&windowClass) != 0;
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return GuardProcedure(message == WM_CREATE ? -1 : 0, [&] { return HandleMessage(window, message, wParam, lParam); });
}

void CreateMainChildren(HWND window) {
  MainWindow& main = Main();
  PageHost& pages = Pages();
  main.window = window;
  pages.owner = window;
  RECT client{};
  ::GetClientRect(window, &client);

  main.toolbar = CreateToolbar(window, ComputeMainLayout(client, 0).toolbar);
  const MainLayout layout = ComputeMainLayout(client, main.toolbar ? WindowHeight(main.toolbar) : 0);
  if (main.toolbar) CreateFunctionList(main);

  pages.tabControl =
      CreateChild(window, WC_TABCONTROLW, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_TOOLTIPS | TCS_FLATBUTTONS,
                  IDC_TABS, layout.tabControl);
  SetFont(pages.tabControl, DEFAULT_GUI_FONT);

  main.statusBar = CreateChild(window, STATUSCLASSNAMEW, WS_CHILD | WS_VISIBLE, 0, layout.statusBar);
  if (main.statusBar) {
    int parts[3] = {kStatusBarParts[0], kStatusBarParts[1], kStatusBarParts[2]};
    ::SendMessageW(main.statusBar, SB_SETPARTS, std::size(parts), reinterpret_cast<LPARAM>(parts));
  }

  CreateOutputHeader(main, layout.outputHeader);
  CreateOutputPane(main, layout.outputPane);
  NameOutputPane(main);

  // Without its tab control the editors take the place it would have had.
  pages.layoutRect = layout.editors;
  if (!pages.tabControl) pages.layoutRect.top = layout.tabControl.top;
}

void LayoutMainWindow() {
  MainWindow& main = Main();
  // Until the children exist (while the window is being created) there is
  // nothing to lay out.
  if (!main.window || !main.toolbar) return;
  RECT client{};
  ::GetClientRect(main.window, &client);
  const MainLayout layout = ComputeMainLayout(client, WindowHeight(main.toolbar));
  MoveChild(main.toolbar, layout.toolbar.left, layout.toolbar.top, layout.toolbar.right, 0);
  ::SendMessageW(main.toolbar, TB_AUTOSIZE, 0, 0);
  MoveChild(Pages().tabControl, layout.tabControl);
  MoveChild(main.statusBar, layout.statusBar);
  MoveChild(main.outputPane, layout.outputPane);
  MoveChild(main.outputHeader, layout.outputHeader);
  Pages().layoutRect = layout.editors;
  // Hidden editors too, so that switching tabs shows a correctly sized one.
  for (EditorPage* page = FirstPage(); page; page = page->NextPage()) MoveChild(page->editor, layout.editors);
  const FunctionListPlace place = FunctionListPlaceOn(main.toolbar);
  MoveChild(main.functionList, place.x, 0, place.width, kFunctionListDropHeight);
}
