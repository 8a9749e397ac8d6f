// The help commands against a recording stand-in for the HTML Help library,
// which sits beside this test program as "hhctrl.ocx": what the editor asks
// of the library, the keyword F1 looks up, the Enter it presses for the user,
// and the closing of the help window at exit.
#include <windows.h>
#include <htmlhelp.h>

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/handles.h"
#include "base/text_helpers.h"
#include "desktop/help.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/editor_messages.h"
#include "support/main_window_fixture.h"
#include "support/message_pump.h"
#include "support/temp_folder.h"

namespace {

using Record = std::map<std::wstring, std::wstring>;

// One recorded line: its kind and its tab-separated name=value fields.
struct Line {
  std::wstring kind;
  Record fields;
};

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
  return text;
}

std::vector<Line> ReadLog(const std::wstring& path) {
  std::vector<Line> lines;
  if (!IsExistingFile(path)) return lines;
  const std::wstring text = Widen(ReadFileString(path));
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    const std::wstring row = text.substr(start, end - start);
    start = end + 1;
    Line line;
    size_t field = 0;
    bool first = true;
    while (field <= row.size()) {
      size_t tab = row.find(L'\t', field);
      if (tab == std::wstring::npos) tab = row.size();
      const std::wstring part = row.substr(field, tab - field);
      if (first) {
        line.kind = part;
        first = false;
      } else if (const size_t equals = part.find(L'='); equals != std::wstring::npos) {
        line.fields[part.substr(0, equals)] = part.substr(equals + 1);
      }
      field = tab + 1;
    }
    if (!line.kind.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<Line> OfKind(const std::vector<Line>& lines, const std::wstring& kind) {
  std::vector<Line> found;
  for (const Line& line : lines) {
    if (line.kind == kind) found.push_back(line);
  }
  return found;
}

std::wstring Hex(unsigned long long value) {
  wchar_t text[32] = {};
  swprintf(text, 32, L"%llx", value);
  return text;
}
std::wstring Hex(const void* pointer) { return Hex(reinterpret_cast<unsigned long long>(pointer)); }

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(FolderOf(path).value_or(L""));
}

class HelpDoubleTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    log_ = logFolder_.File(L"help.log");
    ::SetEnvironmentVariableW(L"HELP_DOUBLE_LOG", log_.c_str());
    ::SetEnvironmentVariableW(L"HELP_DOUBLE_RETURN_WINDOW", nullptr);
    ::SetEnvironmentVariableW(L"HELP_DOUBLE_STAY_BEHIND", nullptr);
    helpPath_ = logFolder_.File(L"scr_00044.chm");
    InitHelp(helpPath_);
    ::ShowWindow(window(), SW_SHOW);
    ::SetForegroundWindow(window());
  }
  void TearDown() override {
    CloseHelpWindow();
    PumpMessages(50);
    UnloadHelp();
    ::SetEnvironmentVariableW(L"HELP_DOUBLE_LOG", nullptr);
    ::SetEnvironmentVariableW(L"HELP_DOUBLE_RETURN_WINDOW", nullptr);
    ::SetEnvironmentVariableW(L"HELP_DOUBLE_STAY_BEHIND", nullptr);
    MainWindowFixture::TearDown();
  }

  std::vector<Line> Log() const { return ReadLog(log_); }
  void ClearLog() const { ::DeleteFileW(log_.c_str()); }

  // F1 as the keyboard gives it, through the accelerator table.
  void PressF1(HWND focus) const {
    UniqueAcceleratorTable table(::LoadAcceleratorsW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS)));
    MSG message{focus, WM_KEYDOWN, VK_F1, 0x003B0001, 0, {}};
    ASSERT_TRUE(::TranslateAcceleratorW(window(), table.get(), &message));
  }

  TempFolder logFolder_;
  std::wstring log_;
  std::wstring helpPath_;
};

TEST_F(HelpDoubleTest, TheLibraryIsTheOneBesideTheProgram) {
  ASSERT_TRUE(IsHelpAvailable());
  HMODULE library = ::GetModuleHandleW(L"hhctrl.ocx");
  ASSERT_NE(library, nullptr);
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(library, path, MAX_PATH);
  EXPECT_EQ(std::wstring(FolderOf(path).value_or(L"")), ProgramFolder());
}

TEST_F(HelpDoubleTest, EachHelpCommandSetsTheBodyWindowTypeAndShowsItsPane) {
  RECT workArea{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  const std::wstring area = std::to_wstring(workArea.left) + L"," + std::to_wstring(workArea.top) + L"," +
                            std::to_wstring(workArea.right) + L"," + std::to_wstring(workArea.bottom);
  struct Case {
    UINT command;
    const wchar_t* display;  // the command the library is asked to display with
    const wchar_t* kind;     // the recorded line of what it was given
  };
  const Case cases[] = {
      {CMD_HELP_SEARCH, L"3", L"fts"},
      {CMD_HELP_CONTENTS, L"1", L"toc"},
      {CMD_HELP_INDEX, L"2", L"index"},
  };
  HWND previousWindow = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ClearLog();
    SendCommand(c.command);
    const std::vector<Line> log = Log();
    const std::vector<Line> calls = OfKind(log, L"call");
    ASSERT_EQ(calls.size(), 2u);
    // First the window type, owned by the main window...
    EXPECT_EQ(calls[0].fields.at(L"command"), L"4");
    EXPECT_EQ(calls[0].fields.at(L"owner"), Hex(window()));
    EXPECT_EQ(calls[0].fields.at(L"file"), helpPath_);
    const std::vector<Line> types = OfKind(log, L"wintype");
    ASSERT_EQ(types.size(), 1u);
    const Record& type = types[0].fields;
    EXPECT_EQ(type.at(L"cbStruct"), std::to_wstring(sizeof(HH_WINTYPE)));
    EXPECT_EQ(type.at(L"fUniCodeStrings"), L"1");
    EXPECT_EQ(type.at(L"pszType"), L"BODY");
    // Properties, rectangle, toolbar flags and tab position are given...
    EXPECT_EQ(type.at(L"fsValidMembers"), Hex((1 << 1) | (1 << 4) | (1 << 8) | (1 << 10)));
    // ...three panes, kept in step with the topic, with Search and Favorites.
    EXPECT_EQ(type.at(L"fsWinProperties"), Hex((1 << 5) | (1 << 8) | (1 << 10) | (1 << 12)));
    EXPECT_EQ(type.at(L"rcWindowPos"), area);
    EXPECT_EQ(type.at(L"hwndHelp"), Hex(previousWindow));
    EXPECT_EQ(type.at(L"pszToc"), helpPath_ + L"::/toc.hhc");
    EXPECT_EQ(type.at(L"pszIndex"), helpPath_ + L"::/index.hhk");
    EXPECT_EQ(type.at(L"pszFile"), helpPath_);
    EXPECT_EQ(type.at(L"pszHome"), helpPath_ + L"::/1078.htm");
    // Back, Forward, Home, Options and Print.
    EXPECT_EQ(type.at(L"fsToolBarFlags"), Hex((1 << 2) | (1 << 3) | (1 << 6) | (1 << 12) | (1 << 13)));
    EXPECT_EQ(type.at(L"tabpos"), L"0");  // the tabs on top
    EXPECT_EQ(type.at(L"othersZero"), L"1");
    // ...then the pane, with no owner.
    EXPECT_EQ(calls[1].fields.at(L"command"), c.display);
    EXPECT_EQ(calls[1].fields.at(L"owner"), L"0");
    EXPECT_EQ(calls[1].fields.at(L"file"), helpPath_);
    const std::vector<Line> panes = OfKind(log, c.kind);
    ASSERT_EQ(panes.size(), 1u);
    const Record& shown = panes[0].fields;
    if (std::wstring(c.kind) == L"fts") {
      EXPECT_EQ(shown.at(L"cbStruct"), std::to_wstring(sizeof(HH_FTS_QUERY)));
      EXPECT_EQ(shown.at(L"othersZero"), L"1");
    } else if (std::wstring(c.kind) == L"toc") {
      EXPECT_EQ(shown.at(L"data"), L"0");
    }
    // The window the library showed is the one the next type names.
    const std::vector<Line> windows = OfKind(Log(), L"window");
    if (!windows.empty())
      previousWindow = reinterpret_cast<HWND>(std::wcstoull(windows[0].fields.at(L"hwnd").c_str(), nullptr, 16));
    if (!previousWindow) {
      // Created by an earlier case.
      previousWindow = ::FindWindowW(kHelpWindowClass, nullptr);
    }
    ASSERT_NE(previousWindow, nullptr);
  }
}

TEST_F(HelpDoubleTest, F1LooksUpTheSelectionOrTheWordAtTheCaret) {
  struct Case {
    const char* text;
    int anchor;
    int caret;
    const wchar_t* keyword;
  };
  const Case cases[] = {
      {"local s = string.format(\"%d\", n)\n", 10, 23, L"string.format"},  // the selection
      {"local s = string.format(\"%d\", n)\n", 23, 10, L"string.format"},  // selected backwards
      {"  print(\"hello\")\n", 4, 4, L"print"},                            // the word around the caret
      {"Speak(text)\n", 2, 2, L"Speak"},
      {"x = 1\n\n", 6, 6, L"(none)"},         // an empty line: no keyword
      {"Speak\r\n", 5, 5, L"Speak"},          // a word that ends its line
      {"caf\xE9 = 1\n", 0, 4, L"caf\u00E9"},  // text of the system code page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EditorPage* page = AddLoadedPage(c.text);
    ASSERT_NE(page, nullptr);
    Sci(page->editor, SCI_SETSEL, c.anchor, c.caret);
    ClearLog();
    PressF1(page->editor);
    const std::vector<Line> index = OfKind(Log(), L"index");
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0].fields.at(L"keyword"), c.keyword);
  }
}

// A window of the test in front of the help, as a message box or another
// program would be; it counts the keys it is given.
struct KeyCounter {
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_RETURN) ++returns;
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  static inline int returns = 0;
};

TEST_F(HelpDoubleTest, EnterIsPressedOnlyWhenTheHelpWindowIsInFront) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = KeyCounter::Proc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"HelpTestFrontWindow";
  ::RegisterClassW(&windowClass);
  EditorPage* page = AddLoadedPage("Speak(text)\n");

  struct Case {
    bool helpComesToFront;
    int helpReturns;   // Enter keys the help window receives
    int otherReturns;  // and the window in front of it
  };
  const Case cases[] = {{true, 1, 0}, {false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.helpComesToFront);
    UniqueWindow front;
    if (!c.helpComesToFront) {
      front.reset(::CreateWindowExW(0, L"HelpTestFrontWindow", L"In front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                    300, 200, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr));
      ::SetForegroundWindow(front.get());
      ::SetFocus(front.get());
      ::SetEnvironmentVariableW(L"HELP_DOUBLE_STAY_BEHIND", L"1");
      PumpMessages(100);
      ASSERT_EQ(::GetForegroundWindow(), front.get());
    }
    KeyCounter::returns = 0;
    ClearLog();
    Sci(page->editor, SCI_GOTOPOS, 2);
    PressF1(page->editor);
    PumpMessages(300);
    int helpReturns = 0;
    for (const Line& key : OfKind(Log(), L"key")) {
      if (key.fields.at(L"vk") == L"13") ++helpReturns;
    }
    EXPECT_EQ(helpReturns, c.helpReturns);
    EXPECT_EQ(KeyCounter::returns, c.otherReturns);
    ::SetEnvironmentVariableW(L"HELP_DOUBLE_STAY_BEHIND", nullptr);
  }
}

TEST_F(HelpDoubleTest, AtExitTheHelpWindowOfThisProcessIsClosed) {
  SendCommand(CMD_HELP_CONTENTS);
  HWND help = ::FindWindowW(kHelpWindowClass, nullptr);
  ASSERT_NE(help, nullptr);
  ClearLog();
  CloseHelpWindow();
  PumpMessages(100);
  const std::vector<Line> closes = OfKind(Log(), L"close");
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].fields.at(L"hwnd"), Hex(help));
  EXPECT_FALSE(::IsWindow(help));
  // Nothing is left to close a second time.
  ClearLog();
  CloseHelpWindow();
  PumpMessages(50);
  EXPECT_TRUE(OfKind(Log(), L"close").empty());
}

TEST_F(HelpDoubleTest, AtExitAWindowThatIsNotOurHelpWindowIsLeftAlone) {
  // A window of this process of another class, which the handle may name by
  // the time the editor exits.
  UniqueWindow other(::CreateWindowExW(0, L"Static", L"Not help", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                       ::GetModuleHandleW(nullptr), nullptr));
  ASSERT_TRUE(other);
  ::SetEnvironmentVariableW(L"HELP_DOUBLE_RETURN_WINDOW", Hex(other.get()).c_str());
  SendCommand(CMD_HELP_CONTENTS);
  CloseHelpWindow();
  PumpMessages(100);
  EXPECT_TRUE(::IsWindow(other.get()));

  // A help window of another program.
  const std::wstring foreignLog = logFolder_.File(L"foreign.log");
  const std::wstring library = ProgramFolder() + L"\\hhctrl.ocx";
  std::wstring commandLine = L"rundll32.exe \"" + library + L"\",HostHelpWindow " + foreignLog;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(
      ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  UniqueKernelHandle processHandle(process.hProcess);
  UniqueKernelHandle threadHandle(process.hThread);
  HWND foreign = nullptr;
  PumpMessagesUntil(
      [&] {
        for (const Line& line : OfKind(ReadLog(foreignLog), L"foreign"))
          foreign = reinterpret_cast<HWND>(std::wcstoull(line.fields.at(L"hwnd").c_str(), nullptr, 16));
        return foreign != nullptr;
      },
      15000);
  ASSERT_NE(foreign, nullptr);
  ASSERT_TRUE(::IsWindow(foreign));
  ::SetEnvironmentVariableW(L"HELP_DOUBLE_RETURN_WINDOW", Hex(foreign).c_str());
  SendCommand(CMD_HELP_CONTENTS);
  CloseHelpWindow();
  PumpMessages(500);
  EXPECT_TRUE(::IsWindow(foreign));
  EXPECT_TRUE(OfKind(ReadLog(foreignLog), L"foreign-closed").empty());
  ::TerminateProcess(process.hProcess, 0);
  ::WaitForSingleObject(process.hProcess, 5000);
}

TEST_F(HelpDoubleTest, WithoutTheLibraryTheHelpCommandsDoNothing) {
  UnloadHelp();
  for (UINT command : {CMD_HELP_SEARCH, CMD_HELP_CONTENTS, CMD_HELP_INDEX}) SendCommand(command);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(::FindWindowW(kHelpWindowClass, nullptr), nullptr);
}

}  // namespace
