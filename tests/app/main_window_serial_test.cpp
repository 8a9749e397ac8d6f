// The real main window: its children, layout, closing, text insertion and
// the commands that move the focus.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <Scintilla.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/layout.h"
#include "app/main_window.h"
#include "base/insert_text_message.h"
#include "base/process_state.h"
#include "config/prompts_file.h"
#include "config/text_table.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/dialog_answers.h"
#include "support/import_replacement.h"
#include "support/main_window_fixture.h"
#include "support/message_pump.h"
#include "support/temp_folder.h"

namespace {

std::wstring ClassOf(HWND window) {
  wchar_t name[260] = {};
  ::GetClassNameW(window, name, 260);
  return name;
}

// A child's rectangle in the main window's client coordinates.
RECT ClientRectOf(HWND child) {
  RECT rect{};
  ::GetWindowRect(child, &rect);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

using MainWindowTest = MainWindowFixture;

TEST_F(MainWindowTest, CreatesTheSixChildren) {
  struct Child {
    HWND window;
    const wchar_t* className;
    HWND parent;
    int id;
    DWORD style;
  };
  const MainWindow& main = Main();
  const Child children[] = {
      {main.toolbar, L"ToolbarWindow32", window(), 0, TBSTYLE_FLAT | CCS_ADJUSTABLE},
      // The combo box hands WS_VSCROLL on to its drop-down list.
      {main.functionList, L"ComboBox", main.toolbar, IDC_FUNCTION_LIST, WS_TABSTOP | CBS_DROPDOWNLIST},
      {Pages().tabControl, L"SysTabControl32", window(), IDC_TABS, WS_CLIPSIBLINGS | TCS_TOOLTIPS | TCS_FLATBUTTONS},
      {main.statusBar, L"msctls_statusbar32", window(), 0, 0},
      {main.outputHeader, L"SysTabControl32", window(), IDC_TABS, WS_CLIPSIBLINGS | TCS_FLATBUTTONS},
      {main.outputPane, L"Edit", window(), 0, WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL | ES_MULTILINE | ES_READONLY},
  };
  for (const Child& child : children) {
    SCOPED_TRACE(child.className);
    ASSERT_NE(child.window, nullptr);
    EXPECT_EQ(_wcsicmp(ClassOf(child.window).c_str(), child.className), 0);
    EXPECT_EQ(::GetParent(child.window), child.parent);
    EXPECT_EQ(::GetDlgCtrlID(child.window), child.id);
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(child.window, GWL_STYLE));
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | child.style), WS_CHILD | WS_VISIBLE | child.style);
  }
  EXPECT_EQ(::SendMessageW(main.outputHeader, TCM_GETITEMCOUNT, 0, 0), 1);
  int parts[4] = {};
  EXPECT_EQ(::SendMessageW(main.statusBar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(parts)), 3);
  EXPECT_EQ(parts[0], 100);
  EXPECT_EQ(parts[1], 400);
}

TEST_F(MainWindowTest, ToolbarHoldsNewOpenAndSave) {
  const int images[] = {STD_FILENEW, STD_FILEOPEN, STD_FILESAVE};
  const int commands[] = {CMD_NEW, CMD_OPEN, CMD_TOOLBAR_SAVE};
  ASSERT_EQ(::SendMessageW(Main().toolbar, TB_BUTTONCOUNT, 0, 0), 3);
  for (int i = 0; i < 3; ++i) {
    TBBUTTON button{};
    ::SendMessageW(Main().toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
    EXPECT_EQ(button.iBitmap, images[i]);
    EXPECT_EQ(button.idCommand, commands[i]);
    EXPECT_TRUE(button.fsState & TBSTATE_ENABLED);
  }
}

TEST_F(MainWindowTest, ResizingLaysOutEveryChildAndEveryEditor) {
  EditorPage* hidden = CurrentPage();
  AddPage();
  ::SetWindowPos(window(), nullptr, 0, 0, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client{};
  ::GetClientRect(window(), &client);
  const int w = client.right, h = client.bottom;
  const int t = ClientRectOf(Main().toolbar).bottom;
  ASSERT_GT(t, 0);
  struct Expected {
    HWND window;
    int top, bottom;
  };
  const Expected bands[] = {{Pages().tabControl, t, t + 25},      {CurrentPage()->editor, t + 25, h - 145},
                            {hidden->editor, t + 25, h - 145},    {Main().outputHeader, h - 145, h - 120},
                            {Main().outputPane, h - 120, h - 20}, {Main().statusBar, h - 20, h}};
  for (const Expected& band : bands) {
    const RECT rect = ClientRectOf(band.window);
    EXPECT_EQ(rect.top, band.top) << ClassOf(band.window);
    EXPECT_EQ(rect.bottom, band.bottom) << ClassOf(band.window);
    EXPECT_EQ(rect.right - rect.left, w) << ClassOf(band.window);
  }
  EXPECT_EQ(Pages().layoutRect.top, t + 25);
  EXPECT_EQ(Pages().layoutRect.bottom, h - 145);
  const RECT list = ClientRectOf(Main().functionList);
  EXPECT_EQ(list.left, w - 300);
  EXPECT_EQ(list.right, w);
}

TEST_F(MainWindowTest, NarrowWindowStartsTheFunctionListAtTheSaveButton) {
  ::SetWindowPos(window(), nullptr, 0, 0, 250, 400, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT save{};
  ::SendMessageW(Main().toolbar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&save));
  const RECT list = ClientRectOf(Main().functionList);
  EXPECT_EQ(list.left, save.right);
  RECT toolbar{};
  ::GetClientRect(Main().toolbar, &toolbar);
  EXPECT_EQ(list.right, toolbar.right);
}

// The children's places and the editor area, to compare before and after.
struct LayoutSnapshot {
  std::vector<RECT> children;
  RECT layoutRect;

  bool operator==(const LayoutSnapshot& other) const {
    if (children.size() != other.children.size() || !::EqualRect(&layoutRect, &other.layoutRect)) return false;
    for (size_t i = 0; i < children.size(); ++i) {
      if (!::EqualRect(&children[i], &other.children[i])) return false;
    }
    return true;
  }
};

std::ostream& operator<<(std::ostream& out, const RECT& rect) {
  return out << "(" << rect.left << "," << rect.top << ")-(" << rect.right << "," << rect.bottom << ")";
}

std::ostream& operator<<(std::ostream& out, const LayoutSnapshot& snapshot) {
  out << "editor area " << snapshot.layoutRect << ", children";
  for (const RECT& rect : snapshot.children) out << " " << rect;
  return out;
}

LayoutSnapshot TakeLayoutSnapshot(const std::vector<HWND>& children) {
  LayoutSnapshot snapshot{{}, Pages().layoutRect};
  for (HWND child : children) snapshot.children.push_back(ClientRectOf(child));
  return snapshot;
}

TEST_F(MainWindowTest, MinimisingLeavesTheLayoutAlone) {
  EditorPage* hidden = CurrentPage();
  AddPage();
  const std::vector<HWND> children = {Main().toolbar,   Main().functionList,  Pages().tabControl,
                                      Main().statusBar, Main().outputHeader,  Main().outputPane,
                                      hidden->editor,   CurrentPage()->editor};
  const LayoutSnapshot laidOut = TakeLayoutSnapshot(children);

  // The window as the user minimises it: its client area shrinks to nothing,
  // and the layout stays as it was.
  ::ShowWindow(window(), SW_MINIMIZE);
  ASSERT_TRUE(::IsIconic(window()));
  EXPECT_EQ(TakeLayoutSnapshot(children), laidOut);

  // No layout runs at all on the minimise message: places that a layout
  // would mend stay as they are, whatever the size it carries.
  ::MoveWindow(hidden->editor, 3, 4, 50, 60, FALSE);
  Pages().layoutRect = RECT{1, 2, 30, 40};
  const LayoutSnapshot displaced = TakeLayoutSnapshot(children);
  ::SendMessageW(window(), WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(160, 120));
  EXPECT_EQ(TakeLayoutSnapshot(children), displaced);

  // Restoring lays everything out again.
  ::ShowWindow(window(), SW_RESTORE);
  ASSERT_FALSE(::IsIconic(window()));
  EXPECT_EQ(TakeLayoutSnapshot(children), laidOut);
  ::ShowWindow(window(), SW_HIDE);
}

struct InsertCase {
  const wchar_t* text;
  std::string inserted;
};

class InsertTextTest : public MainWindowFixture, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertTextTest, ConvertsToBytesOrInsertsNothing) {
  HWND editor = CurrentPage()->editor;
  Type(*CurrentPage(), "ab");
  ::SendMessageW(editor, SCI_GOTOPOS, 1, 0);
  EXPECT_EQ(SendInsertText(window(), GetParam().text), 0);
  EXPECT_EQ(EditorText(editor), "a" + GetParam().inserted + "b");
  EXPECT_EQ(::SendMessageW(editor, SCI_GETCURRENTPOS, 0, 0), 1 + static_cast<LRESULT>(GetParam().inserted.size()));
}

INSTANTIATE_TEST_SUITE_P(Texts, InsertTextTest,
                         ::testing::Values(InsertCase{L"Say(\"%s\")", "Say(\"%s\")"},
                                           InsertCase{L"caf\u00e9", "caf\xe9"}, InsertCase{L"x\u0100y", ""}));

// Only the program's own call inserts: anything else's lParam may point
// anywhere, so a plain send or a post is ignored, never read.
TEST_F(MainWindowTest, InsertTextMessagesFromElsewhereAreIgnored) {
  HWND editor = CurrentPage()->editor;
  static const wchar_t kText[] = L"x";
  ::SendMessageW(window(), UM_INSERTTEXT, 0, reinterpret_cast<LPARAM>(kText));
  ::PostMessageW(window(), UM_INSERTTEXT, 0, reinterpret_cast<LPARAM>(kText));
  ::PostMessageW(window(), UM_INSERTTEXT, 0, 0x10);
  PumpMessages(5);
  EXPECT_EQ(EditorText(editor), "");
}

TEST_F(MainWindowTest, ClosingAsksFromTheLastTabAndCancelKeepsTheRest) {
  for (const wchar_t* path : {L"C:\\s\\a.lua", L"C:\\s\\b.lua"}) AddPage(std::wstring(path));
  for (int i = 0; i < 3; ++i) {
    ::SendMessageW(Pages().tabControl, TCM_SETCURSEL, i, 0);
    SelectTab(i);
    Type(*CurrentPage(), "x");
  }
  MessageBoxAnswers answers;
  answers.Queue(IDNO);
  answers.Queue(IDCANCEL);
  ::SendMessageW(window(), WM_CLOSE, 0, 0);

  ASSERT_EQ(answers.shown().size(), 2u);
  EXPECT_EQ(answers.shown()[0].text, L"Save changes to b.lua?");
  EXPECT_EQ(answers.shown()[1].text, L"Save changes to a.lua?");
  EXPECT_EQ(answers.shown()[0].type, static_cast<UINT>(MB_ICONWARNING | MB_YESNOCANCEL));
  EXPECT_TRUE(::IsWindow(window()));
  EXPECT_FALSE(IsClosing());
  ASSERT_EQ(TabCount(), 2);
  EXPECT_EQ(TabLabel(0), L"Untitled *");
  EXPECT_EQ(TabLabel(1), L"a.lua *");
}

TEST_F(MainWindowTest, ClosingWithEveryPageAnsweredDestroysTheWindow) {
  AddPage(std::wstring(L"C:\\s\\a.lua"));
  Type(*CurrentPage(), "x");
  MessageBoxAnswers answers;
  answers.Queue(IDNO);
  ::SendMessageW(window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(answers.shown().size(), 1u);  // the untouched Untitled page asks nothing
  EXPECT_FALSE(::IsWindow(window()));
  EXPECT_EQ(FirstPage(), nullptr);
}

TEST_F(MainWindowTest, F6AndShiftF6GoRoundEditorFunctionListAndOutputPane) {
  ::ShowWindow(window(), SW_SHOW);
  ::SetForegroundWindow(window());
  FocusCurrentEditor();
  ASSERT_TRUE(IsEditorFocused());
  SendCommand(CMD_SWITCH_PANE);
  EXPECT_EQ(::GetFocus(), Main().functionList);
  SendCommand(CMD_SWITCH_PANE);
  EXPECT_EQ(::GetFocus(), Main().outputPane);
  SendCommand(CMD_SWITCH_PANE);
  EXPECT_TRUE(IsEditorFocused());
  SendCommand(CMD_SWITCH_PANE_BACK);
  EXPECT_EQ(::GetFocus(), Main().outputPane);
  SendCommand(CMD_SWITCH_PANE_BACK);
  EXPECT_EQ(::GetFocus(), Main().functionList);
  SendCommand(CMD_SWITCH_PANE_BACK);
  EXPECT_TRUE(IsEditorFocused());
}

TEST_F(MainWindowTest, FocusComesBackAfterDeactivation) {
  ::ShowWindow(window(), SW_SHOW);
  ::SetFocus(Main().outputPane);
  ::SendMessageW(window(), WM_ACTIVATE, WA_INACTIVE, 0);
  FocusCurrentEditor();
  ::SendMessageW(window(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(::GetFocus(), Main().outputPane);
}

struct ActivationCase {
  const char* name;
  WPARAM activation;  // WM_ACTIVATE's wParam: the state, and in the high word whether the window is minimised
  bool restoresFocus;
};

// Activated by the keyboard or by a click, the window gives the focus back to
// the window that had it; activated while minimised, it leaves the focus be.
const ActivationCase kActivations[] = {
    {"activated", WA_ACTIVE, true},
    {"activated by a click", WA_CLICKACTIVE, true},
    {"activated while minimised", MAKEWPARAM(WA_ACTIVE, 1), false},
    {"activated by a click while minimised", MAKEWPARAM(WA_CLICKACTIVE, 1), false},
};

TEST_F(MainWindowTest, FocusComesBackOnEveryActivationOfTheRestoredWindow) {
  ::ShowWindow(window(), SW_SHOW);
  for (const ActivationCase& c : kActivations) {
    SCOPED_TRACE(c.name);
    ::SetFocus(Main().outputPane);
    ::SendMessageW(window(), WM_ACTIVATE, WA_INACTIVE, 0);
    FocusCurrentEditor();
    ASSERT_TRUE(IsEditorFocused());
    EXPECT_EQ(::SendMessageW(window(), WM_ACTIVATE, c.activation, 0), 0);
    if (c.restoresFocus) {
      EXPECT_EQ(::GetFocus(), Main().outputPane);
    } else {
      EXPECT_TRUE(IsEditorFocused());
    }
  }
}

// While the window closes, a deactivation remembers nothing: the focus that
// comes back is the one from before.
TEST_F(MainWindowTest, DeactivationWhileClosingKeepsTheRememberedFocus) {
  ::ShowWindow(window(), SW_SHOW);
  ::SetFocus(Main().functionList);
  ::SendMessageW(window(), WM_ACTIVATE, WA_INACTIVE, 0);
  ::SetFocus(Main().outputPane);
  Process().closing = true;
  ::SendMessageW(window(), WM_ACTIVATE, WA_INACTIVE, 0);
  Process().closing = false;
  FocusCurrentEditor();
  ::SendMessageW(window(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(::GetFocus(), Main().functionList);
}

TEST_F(MainWindowTest, CtrlF4ClosesOnlyFromTheEditor) {
  ::ShowWindow(window(), SW_SHOW);
  AddPage();
  ::SetFocus(Main().outputPane);
  EXPECT_EQ(SendCommand(CMD_CLOSE), 0);
  EXPECT_EQ(TabCount(), 2);
  FocusCurrentEditor();
  EXPECT_EQ(SendCommand(CMD_CLOSE), 1);
  EXPECT_EQ(TabCount(), 1);
}

// What the main window hands on to the default window procedure.
struct DefaultCall {
  UINT message;
  WPARAM wParam;
  bool operator==(const DefaultCall&) const = default;
};

std::ostream& operator<<(std::ostream& out, const DefaultCall& call) {
  return out << "message " << call.message << " wParam " << call.wParam;
}

struct DefaultCalls {
  HWND window = nullptr;
  void* original = nullptr;
  std::vector<DefaultCall> calls;
};

DefaultCalls& Recorded() {
  static DefaultCalls recorded;
  return recorded;
}

LRESULT WINAPI RecordingDefaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DefaultCalls& recorded = Recorded();
  // Controls report to the window with WM_COMMAND too (the Output pane's
  // focus, the editors' changes); menus and keys send no window handle.
  const bool fromMenuOrKey = message == WM_COMMAND && lParam == 0;
  if (window == recorded.window && (fromMenuOrKey || message == WM_CONTEXTMENU))
    recorded.calls.push_back({message, wParam});
  return reinterpret_cast<decltype(&::DefWindowProcW)>(recorded.original)(window, message, wParam, lParam);
}

TEST_F(MainWindowTest, UnknownCommandsReachTheDefaultHandling) {
  ImportReplacement defaultProcedure("user32.dll", "DefWindowProcW",
                                     reinterpret_cast<void*>(&RecordingDefaultProcedure));
  ASSERT_TRUE(defaultProcedure.active());
  Recorded() = {window(), defaultProcedure.original(), {}};
  struct {
    UINT id;
    bool reachesDefault;
  } const cases[] = {
      {40999, true},             // no command of the program
      {CMD_VIEW, true},          // the View item of the menu resource has no handler
      {CMD_SELECT_ALL, false},   // the program's own
      {CMD_SWITCH_PANE, false},  // the program's own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    Recorded().calls.clear();
    EXPECT_EQ(SendCommand(c.id), 0);
    const std::vector<DefaultCall> expected =
        c.reachesDefault ? std::vector<DefaultCall>{{WM_COMMAND, c.id}} : std::vector<DefaultCall>{};
    EXPECT_EQ(Recorded().calls, expected);
  }
  // Context menus come from the panes themselves: the window answers 0 and
  // hands nothing on.
  Recorded().calls.clear();
  EXPECT_EQ(::SendMessageW(window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window()), 0), 0);
  EXPECT_TRUE(Recorded().calls.empty());
  Recorded() = {};
}

TEST_F(MainWindowTest, DestroyingTheWindowPutsTheBuiltInTextsBack) {
  const std::wstring prompts = folder().File(L"pro00044.ini");
  WriteFileBytes(prompts, std::string("[prompts]\r\nAPP_NAME=\"Skriptwerkstatt\"\r\nID_FILE=\"&Datei\"\r\n"));
  LoadPrompts(prompts);
  ASSERT_EQ(Text(TextId::APP_NAME), L"Skriptwerkstatt");
  ASSERT_EQ(Text(TextId::ID_FILE), L"&Datei");

  Process().closing = true;
  ::DestroyWindow(window());
  ASSERT_FALSE(::IsWindow(window()));
  EXPECT_EQ(Text(TextId::APP_NAME), L"Velmora Script Editor");
  EXPECT_EQ(Text(TextId::ID_FILE), L"&File");
  for (const TextEntry& entry : TextTable()) EXPECT_FALSE(entry.builtInText) << entry.key;
  RestoreDefaultTexts();  // for the tests after this one, whatever happened
}

// The system's accelerator handling sends nothing for a greyed menu item, so
// Ctrl+S does nothing while the page is at its save point.
TEST_F(MainWindowTest, GreyedSaveItemStopsCtrlS) {
  HACCEL table = ::LoadAcceleratorsW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
  ASSERT_NE(table, nullptr);
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  ::SetKeyboardState(keys);
  MSG key{CurrentPage()->editor, WM_KEYDOWN, 'S', 0x001F0001, 0, {}};

  FileDialogAnswers dialogs;  // an Untitled page saves through Save As: cancelled
  ASSERT_TRUE(MenuState(CMD_SAVE) & MF_GRAYED);
  ::TranslateAcceleratorW(window(), table, &key);
  EXPECT_TRUE(dialogs.shown().empty());

  Type(*CurrentPage(), "x");
  ASSERT_FALSE(MenuState(CMD_SAVE) & MF_GRAYED);
  ::TranslateAcceleratorW(window(), table, &key);
  EXPECT_EQ(dialogs.shown().size(), 1u);

  keys[VK_CONTROL] = 0;
  ::SetKeyboardState(keys);
  ::DestroyAcceleratorTable(table);
}

}  // namespace

namespace {

template <typename Char>
std::basic_string<Char> ClipboardText(UINT format) {
  std::basic_string<Char> text;
  if (!::OpenClipboard(nullptr)) return text;
  if (HANDLE data = ::GetClipboardData(format)) {
    if (const auto* chars = static_cast<const Char*>(::GlobalLock(data))) {
      text = chars;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

TEST_F(MainWindowTest, CopyWithoutSelectionTakesTheCaretLine) {
  ::ShowWindow(window(), SW_SHOW);
  HWND editor = CurrentPage()->editor;
  Type(*CurrentPage(), "first\r\nsecond\r\nthird");
  ::SendMessageW(editor, SCI_GOTOLINE, 1, 0);
  FocusCurrentEditor();
  ASSERT_TRUE(IsEditorFocused());
  SendCommand(CMD_COPY);
  EXPECT_EQ(ClipboardText<char>(CF_TEXT), "second\r\n");  // with its line end

  // The empty line after the last line end is copied too.
  ::SendMessageW(editor, SCI_DOCUMENTEND, 0, 0);
  Type(*CurrentPage(), "\r\n");
  SendCommand(CMD_COPY);
  EXPECT_EQ(ClipboardText<char>(CF_TEXT), "");

  ::SetWindowTextW(Main().outputPane, L"one\r\ntwo lines");
  ::SetFocus(Main().outputPane);
  ::SendMessageW(Main().outputPane, EM_SETSEL, 7, 7);
  SendCommand(CMD_OUTPUT_COPY);
  EXPECT_EQ(ClipboardText<wchar_t>(CF_UNICODETEXT), L"two lines");  // without one
}

}  // namespace
