// The project's own script engine hosted by the real main window in
// test-client mode, as a script author uses it: the engine that
// script_engine.ini names is opened, scripts are added as their pages open,
// Ctrl+R runs the function chosen in the function list, and encrypting and
// signing go through the same library. What the engine traces is read in the
// Output pane, where the editor shows it.
#include <gtest/gtest.h>

#include <windows.h>

#include <Scintilla.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "base/handles.h"
#include "base/process_state.h"
#include "base/script_engine_interface.h"
#include "documents/document_io.h"
#include "documents/pages.h"
#include "engine/with_editor/engine_beside_editor.h"
#include "resources/resource_ids.h"
#include "scripting/test_client.h"
#include "support/dialog_answers.h"
#include "support/editor_messages.h"
#include "support/main_window_fixture.h"
#include "support/message_pump.h"
#include "support/shortcut_keys.h"

namespace {

using Lines = std::vector<std::wstring>;

bool Contains(const Lines& lines, const std::wstring& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool IsLoaded(const std::wstring& library) { return ::GetModuleHandleW(library.c_str()) != nullptr; }

class EngineInEditorTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    savedExeFolder_ = Process().exeFolder;
    // The program's folder, where the editor looks for script_engine.ini.
    Process().exeFolder = engine_.Folder() + L"\\";
    engine_.WriteEditorSettings(engine_.EnginePath());
    engine_.WriteApiData({L"Lib.Write", L"Braille.Show"});
    MainWindowFixture::SetUp();
    trace_ = std::make_unique<ShownTrace>();
    trace_->SetPane(Main().outputPane);
  }

  void TearDown() override {
    MainWindowFixture::TearDown();
    Process().exeFolder = savedExeFolder_;
    EXPECT_FALSE(IsTestClientMode());
    // The engine's thread lets the library go as it ends.
    EXPECT_TRUE(PumpMessagesUntil([&] { return !IsLoaded(engine_.EnginePath()); }, 5000));
    trace_.reset();
  }

  // Test-client mode with the engine's own keys.
  void Open(const std::vector<std::wstring>& engineSettings = {L"Function Trace=OFF"}) {
    engine_.WriteEngineSettings(engineSettings);
    ASSERT_TRUE(TestClientOpen(window()));
    ASSERT_TRUE(IsTestClientMode());
  }

  // Opens the script into a page as the Open command does.
  EditorPage* Load(const std::wstring& path) { return LoadDocument(path) ? CurrentPage() : nullptr; }

  Lines Output() const { return TextLines(Main().outputPane); }

  // The function-list entries, as the toolbar shows them.
  static Lines FunctionListEntries() {
    Lines entries;
    const LRESULT count = ::SendMessageW(Main().functionList, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      std::wstring text(static_cast<size_t>(::SendMessageW(Main().functionList, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
      text.resize(static_cast<size_t>(
          ::SendMessageW(Main().functionList, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
      entries.push_back(text);
    }
    return entries;
  }

  // Chooses the entry of the function list and presses Ctrl+R in the editor.
  void PressCtrlROn(const std::wstring& entry) {
    const LRESULT index = ::SendMessageW(Main().functionList, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(entry.c_str()));
    ASSERT_GE(index, 0) << "no entry " << testing::PrintToString(entry) << " in "
                        << testing::PrintToString(FunctionListEntries());
    ::SendMessageW(Main().functionList, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ASSERT_TRUE(PressShortcut(window(), {kCtrl, 'R'}, CurrentPage()->editor));
  }

  // A double click on the pane line that holds `line` makes `page` current
  // with its caret on `lineNumber`.
  void ExpectJumpFrom(const std::wstring& line, EditorPage* page, int lineNumber) {
    const Lines lines = Output();
    const auto at = std::find(lines.begin(), lines.end(), line);
    ASSERT_NE(at, lines.end()) << testing::PrintToString(line);
    // The caret at the start of that line (counted in the text, whatever the
    // pane wraps).
    size_t start = 0;
    for (auto before = lines.begin(); before != at; ++before) start += before->size() + 2;
    const HWND pane = Main().outputPane;
    ::SendMessageW(pane, EM_SETSEL, start, static_cast<LPARAM>(start));
    ::SendMessageW(pane, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(CurrentPage(), page);
    const LRESULT caret = Sci(page->editor, SCI_GETCURRENTPOS);
    EXPECT_EQ(Sci(page->editor, SCI_LINEFROMPOSITION, static_cast<WPARAM>(caret)) + 1, lineNumber);
  }

  EngineBesideEditor engine_;
  std::unique_ptr<ShownTrace> trace_;
  MessageBoxAnswers boxes_;
  std::wstring savedExeFolder_;
};

TEST_F(EngineInEditorTest, AScriptsStartupRunsWhenItsPageOpens) {
  Open();
  const std::wstring path = engine_.WriteScript(L"startup.lua",
                                                "local greeting = 'hello from the start-up'\n"
                                                "function EventScriptStartup()\n"
                                                "  print(greeting, 42)\n"
                                                "  Lib.Write(\"hi\", 1, true)\n"
                                                "  Braille.Show(nil)\n"
                                                "end\n");
  ASSERT_NE(Load(path), nullptr);
  // What the editor itself writes, once the engine said it added the script
  // (and the start-up has run).
  EXPECT_TRUE(Contains(Output(), L"Script engine loaded " + path + L".")) << testing::PrintToString(Output());
  // The screen reader's functions are stubs that show their calls.
  ASSERT_TRUE(trace_->WaitForLine(L"Braille.Show(nil)"));
  EXPECT_TRUE(trace_->HasInOrder({L"hello from the start-up\t42", L"Lib.Write(\"hi\", 1, true)", L"Braille.Show(nil)"}))
      << testing::PrintToString(trace_->Lines());
}

TEST_F(EngineInEditorTest, CtrlRRunsTheFunctionChosenInTheList) {
  Open();
  const std::wstring path = engine_.WriteScript(L"listed.lua",
                                                "count = 0\n"
                                                "function SayHello()\n"
                                                "  count = count + 1\n"
                                                "  print('hello number ' .. count)\n"
                                                "  Lib.Write('called from SayHello')\n"
                                                "end\n"
                                                "function WithParameter(name)\n"
                                                "  print('with ' .. tostring(name))\n"
                                                "end\n");
  ASSERT_NE(Load(path), nullptr);
  EXPECT_EQ(FunctionListEntries(), (Lines{L"SayHello()", L"WithParameter(name)"}));
  PressCtrlROn(L"SayHello()");
  PressCtrlROn(L"SayHello()");
  // The call has ended when the command returns; a function listed with a
  // parameter is not run.
  PressCtrlROn(L"WithParameter(name)");
  EXPECT_TRUE(trace_->WaitForLine(L"hello number 2"));
  EXPECT_TRUE(trace_->HasInOrder({L"hello number 1", L"Lib.Write(\"called from SayHello\")", L"hello number 2",
                                  L"Lib.Write(\"called from SayHello\")"}))
      << testing::PrintToString(trace_->Lines());
  PumpMessages(200);
  EXPECT_FALSE(trace_->Has(L"with nil"));
  // The keyboard goes back to the script.
  EXPECT_EQ(::GetFocus(), CurrentPage()->editor);
}

TEST_F(EngineInEditorTest, SyntaxAndRunTimeErrorsGiveTheirPathAndLine) {
  Open();
  const std::wstring broken = engine_.WriteScript(L"broken.lua", "print('never')\nlocal = 1\n");
  const std::wstring failing = engine_.WriteScript(L"failing.lua",
                                                   "function Fail()\n"
                                                   "  local t\n"
                                                   "  t.x = 1\n"
                                                   "end\n");
  EditorPage* brokenPage = Load(broken);
  ASSERT_NE(brokenPage, nullptr);
  const std::wstring syntaxLine = broken + L"(2): '<name>' expected near '='";
  EXPECT_TRUE(trace_->WaitForLine(syntaxLine)) << testing::PrintToString(trace_->Lines());
  // Not added: the editor says nothing of it, and its main chunk never ran.
  EXPECT_FALSE(trace_->Has(L"never"));
  EXPECT_FALSE(Contains(Output(), L"Script engine loaded " + broken + L"."));

  EditorPage* failingPage = Load(failing);
  ASSERT_NE(failingPage, nullptr);
  PressCtrlROn(L"Fail()");
  const std::wstring runTimeLine = failing + L"(3): attempt to index local 't' (a nil value)";
  EXPECT_TRUE(trace_->WaitForLine(runTimeLine)) << testing::PrintToString(trace_->Lines());

  ExpectJumpFrom(syntaxLine, brokenPage, 2);
  ExpectJumpFrom(runTimeLine, failingPage, 3);
}

TEST_F(EngineInEditorTest, ATimerRunsEventApplicationTimerWithItsValue) {
  Open({L"Function Trace=OFF", L"Call Trace=OFF"});
  const std::wstring path = engine_.WriteScript(L"timer.lua",
                                                "function EventScriptStartup() StartTimer(50, 9) end\n"
                                                "function EventApplicationTimer(value)\n"
                                                "  print('timer ' .. value)\n"
                                                "  if value == 9 then StartTimer(20, 10) end\n"
                                                "end\n");
  ASSERT_NE(Load(path), nullptr);
  // The engine posts its timer message to the main window, which runs the
  // script's timer function with the value, and that one starts the next.
  EXPECT_TRUE(trace_->WaitForLine(L"timer 10"));
  EXPECT_TRUE(trace_->HasInOrder({L"timer 9", L"timer 10"})) << testing::PrintToString(trace_->Lines());
  // A closed page's script is removed, and its timers with it.
  const std::wstring stopped = engine_.WriteScript(L"stopped timer.lua",
                                                   "function EventScriptStartup() StartTimer(300, 1) end\n"
                                                   "function EventApplicationTimer() print('still there') end\n");
  ASSERT_NE(Load(stopped), nullptr);
  SendCommand(CMD_CLOSE);
  EXPECT_TRUE(Contains(Output(), L"Removed " + stopped + L" in Test Client.")) << testing::PrintToString(Output());
  EXPECT_FALSE(trace_->WaitForLine(L"still there", 800));
}

TEST_F(EngineInEditorTest, AnEndlessLoopIsStoppedWhileTheWindowKeepsAnswering) {
  Open({L"Function Trace=OFF", L"Time Limit=1"});
  const std::wstring path = engine_.WriteScript(L"loop.lua",
                                                "function Spin()\n"
                                                "  while true do end\n"
                                                "end\n"
                                                "function After()\n"
                                                "  print('runs after the loop')\n"
                                                "end\n");
  ASSERT_NE(Load(path), nullptr);
  // Another program asks the main window for its title every 50 ms while
  // the loop runs; each answer counts.
  struct Asker {
    HWND window;
    std::atomic<bool> done{false};
    std::atomic<int> answered{0};
    static DWORD WINAPI Main(void* self) {
      auto* asker = static_cast<Asker*>(self);
      while (!asker->done) {
        DWORD_PTR length = 0;
        if (::SendMessageTimeoutW(asker->window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 500, &length)) {
          ++asker->answered;
        }
        ::Sleep(50);
      }
      return 0;
    }
  } asker{window()};
  UniqueKernelHandle thread(::CreateThread(nullptr, 0, &Asker::Main, &asker, 0, nullptr));
  const ULONGLONG start = ::GetTickCount64();
  PressCtrlROn(L"Spin()");
  const ULONGLONG took = ::GetTickCount64() - start;
  const int answeredDuringTheLoop = asker.answered;
  asker.done = true;
  ::WaitForSingleObject(thread.get(), INFINITE);
  EXPECT_GE(took, 900u) << "the loop ran for its time limit";
  EXPECT_GT(answeredDuringTheLoop, 5);
  EXPECT_TRUE(trace_->WaitForLine(path + L"(2): the script ran longer than its time limit of 1 s and was stopped"))
      << testing::PrintToString(trace_->Lines());
  // The script is still there and runs its other functions.
  PressCtrlROn(L"After()");
  EXPECT_TRUE(trace_->WaitForLine(L"runs after the loop"));
}

TEST_F(EngineInEditorTest, AnEncryptedCopyIsAddedAndRuns) {
  Open();
  const std::wstring source = engine_.WriteScript(L"plain.lua",
                                                  "function EventScriptStartup()\n"
                                                  "  print('the encrypted copy runs')\n"
                                                  "  error('and fails on its line')\n"
                                                  "end\n");
  ASSERT_NE(Load(source), nullptr);
  const std::wstring encrypted = engine_.File(L"encrypted.lux");
  FileDialogAnswers saveAs;
  saveAs.Queue({true, encrypted});
  ASSERT_TRUE(PressShortcut(window(), {kCtrl, 'E'}, CurrentPage()->editor));
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].text, L"File was successfully encrypted.");
  const std::string bytes = ReadFileString(encrypted);
  EXPECT_TRUE(bytes.starts_with(std::string("DES!\x1bLua"))) << bytes.substr(0, 8);

  bool added = false;
  TestClientLoadScript(encrypted, [&added](bool result) { added = result; });
  EXPECT_TRUE(added);
  EXPECT_TRUE(trace_->WaitForLine(encrypted + L"(3): and fails on its line"))
      << testing::PrintToString(trace_->Lines());
  EXPECT_TRUE(trace_->Has(L"the encrypted copy runs"));
}

TEST_F(EngineInEditorTest, ASignedCopyGivesItsVersionBackInTheSignDialog) {
  Process().signingEnabled = true;
  Open();
  const std::wstring source = engine_.WriteScript(L"to sign.lua", "print('signed')\r\n");
  ASSERT_NE(Load(source), nullptr);
  const std::wstring signedCopy = engine_.File(L"signed.lua");
  DialogAnswers dialogs;
  FileDialogAnswers saveAs;
  std::wstring firstShown;
  dialogs.Queue([&](HWND dialog) {
    firstShown = ItemText(dialog, IDC_SIGN_MAJOR) + L"." + ItemText(dialog, IDC_SIGN_MINOR);
    SetItemText(dialog, IDC_SIGN_MAJOR, L"2");
    SetItemText(dialog, IDC_SIGN_MINOR, L"7");
    PressButton(dialog, IDOK);
  });
  saveAs.Queue({true, signedCopy});
  SendCommand(CMD_SIGN);
  EXPECT_EQ(firstShown, L"1.0") << "a plain script has no version yet";
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].text, L"File was successfully signed.");
  const std::string text = ReadFileString(signedCopy);
  EXPECT_TRUE(text.starts_with("print('signed')\r\n-- signature: version 2.7, SHA-256 ")) << text;

  // The signed copy, opened, seeds the dialog with its version.
  ASSERT_NE(Load(signedCopy), nullptr);
  std::wstring secondShown;
  dialogs.Queue([&](HWND dialog) {
    secondShown = ItemText(dialog, IDC_SIGN_MAJOR) + L"." + ItemText(dialog, IDC_SIGN_MINOR);
    PressButton(dialog, IDCANCEL);
  });
  SendCommand(CMD_SIGN);
  EXPECT_EQ(secondShown, L"2.7");
  EXPECT_EQ(dialogs.shown(), (std::vector<int>{IDD_SIGN, IDD_SIGN}));
  // The signed copy still runs in the engine.
  EXPECT_TRUE(trace_->WaitForLine(L"signed"));
  Process().signingEnabled = false;
}

TEST_F(EngineInEditorTest, EncryptingFindsTheEngineThatTheSettingsName) {
  // Not in test-client mode, and no library of that name where the program
  // looks for one.
  ASSERT_EQ(
      ::LoadLibraryExW(kEngineLibraryName, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32),
      nullptr);
  const std::wstring otherName = engine_.File(L"engine\\other_engine.dll");
  ASSERT_TRUE(::CopyFileW(engine_.EnginePath().c_str(), otherName.c_str(), FALSE));
  const std::wstring source = engine_.WriteScript(L"to encrypt.lua", "print('plain')\n");
  ASSERT_NE(Load(source), nullptr);
  struct Case {
    const char* name;
    std::wstring libraryPath;  // empty: no script_engine.ini
    std::wstring currentFolder;
    const wchar_t* message;
    bool written;
  };
  // A library named without its folder is not looked for along the standard
  // search, which would find it in the current folder.
  const Case cases[] = {
      {"the settings name the built engine", engine_.EnginePath(), engine_.Folder(),
       L"File was successfully encrypted.", true},
      {"the settings name a library of another name", otherName, engine_.Folder(), L"xFile encryption failed.", false},
      {"the settings name it by its file name only", L"script_engine.dll", engine_.File(L"engine"),
       L"xFile encryption failed.", false},
      {"the settings name it by a relative path", L"engine\\script_engine.dll", engine_.Folder(),
       L"xFile encryption failed.", false},
      {"no settings", L"", engine_.Folder(), L"xFile encryption failed.", false},
  };
  wchar_t savedFolder[MAX_PATH] = {};
  ::GetCurrentDirectoryW(MAX_PATH, savedFolder);
  FileDialogAnswers saveAs;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.libraryPath.empty()) {
      ::DeleteFileW(engine_.File(L"script_engine.ini").c_str());
    } else {
      engine_.WriteEditorSettings(c.libraryPath);
    }
    ::SetCurrentDirectoryW(c.currentFolder.c_str());
    const std::wstring destination = engine_.File(L"encrypted " + std::to_wstring(++n) + L".lux");
    saveAs.Queue({true, destination});
    const size_t boxesBefore = boxes_.shown().size();
    SendCommand(CMD_ENCRYPT);
    ASSERT_EQ(boxes_.shown().size(), boxesBefore + 1);
    EXPECT_EQ(boxes_.shown().back().text, c.message);
    const bool exists = ::GetFileAttributesW(destination.c_str()) != INVALID_FILE_ATTRIBUTES;
    EXPECT_EQ(exists && ReadFileString(destination).starts_with("DES!\x1bLua"), c.written);
    // Loaded for the one call only.
    EXPECT_FALSE(IsLoaded(engine_.EnginePath()));
    EXPECT_FALSE(IsLoaded(otherName));
  }
  ::SetCurrentDirectoryW(savedFolder);
  EXPECT_FALSE(IsTestClientMode());
}

}  // namespace
