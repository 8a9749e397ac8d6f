// Test-client mode through the real main window, with the script engine
// library's stand-in loaded from the paths a user's script_engine.ini holds:
// the requests the worker makes, the waits that keep serving messages, and the
// work that messages served during a wait ask for.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "base/process_state.h"
#include "documents/document_io.h"
#include "documents/page_host.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "scripting/engine_library.h"
#include "scripting/test_client.h"
#include "support/dialog_answers.h"
#include "support/engine_double_control.h"
#include "support/main_window_fixture.h"
#include "support/message_pump.h"
#include "support/text_lines.h"
#include "support/window_text.h"

namespace {

// The stand-in's log lines with the thread tag, without anything in between.
std::vector<std::wstring> Only(const std::vector<std::wstring>& log, std::initializer_list<std::wstring_view> kinds) {
  std::vector<std::wstring> kept;
  for (const std::wstring& line : log) {
    for (std::wstring_view kind : kinds) {
      if (line.starts_with(kind)) {
        kept.push_back(line);
        break;
      }
    }
  }
  return kept;
}

bool IsLibraryLoaded() { return ::GetModuleHandleW(EngineDoublePath().c_str()) != nullptr; }

class TestClientTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    savedExeFolder_ = Process().exeFolder;
    // The program's folder, where script_engine.ini is looked for.
    Process().exeFolder = scripts_.path() + L"\\";
    WriteEngineIni(scripts_.path(), EngineDoublePath(), L"packages here", L"extensions here");
    MainWindowFixture::SetUp();
    PumpMessages(10);
  }

  void TearDown() override {
    MainWindowFixture::TearDown();
    Process().exeFolder = savedExeFolder_;
    PumpMessages(10);
    EXPECT_FALSE(IsTestClientMode());
    EXPECT_FALSE(IsLibraryLoaded());
  }

  void Open() {
    ASSERT_TRUE(TestClientOpen(window()));
    ASSERT_TRUE(IsTestClientMode());
  }

  // A script file of the folder; the path is long enough to live outside the
  // string's own small buffer.
  std::wstring Script(const std::wstring& name, const std::string& text = "function Main()\nend\n") {
    const std::wstring path = scripts_.File(name);
    WriteFileBytes(path, text);
    return path;
  }

  // Opens the script into a page as the Open command does.
  EditorPage* Load(const std::wstring& path) {
    if (!LoadDocument(path)) return nullptr;
    return CurrentPage();
  }

  std::vector<std::wstring> Output() const { return SplitLines(WindowText(Main().outputPane)); }

  // Chooses the function-list entry and presses Ctrl+R.
  void CallListed(int entry) {
    ::SendMessageW(Main().functionList, CB_SETCURSEL, entry, 0);
    SendCommand(CMD_CALL_FUNCTION);
  }

  TempFolder scripts_;
  EngineDouble engine_;
  MessageBoxAnswers boxes_;
  std::wstring savedExeFolder_;
};

TEST_F(TestClientTest, EveryFailureToOpenIsSilentAndLeavesTheModeOff) {
  wchar_t system[MAX_PATH] = {};
  ::GetSystemDirectoryW(system, MAX_PATH);
  struct Case {
    const char* name;
    std::wstring libraryPath;
    const wchar_t* setting;  // of the stand-in
    const wchar_t* value;
    bool opened;  // ScriptingOpen said 1, so ScriptingClose is owed
  };
  const Case cases[] = {
      {"no library named", L"", nullptr, nullptr, false},
      {"a library that is not there", scripts_.File(L"missing.dll"), nullptr, nullptr, false},
      {"a library without the entry points", std::wstring(system) + L"\\version.dll", nullptr, nullptr, false},
      {"ScriptingOpen answers 0", EngineDoublePath(), L"OPEN_RESULT", L"0", false},
      {"ScriptingOpen answers 2", EngineDoublePath(), L"OPEN_RESULT", L"2", false},
      {"the engine made no events", EngineDoublePath(), L"NO_EVENTS", L"1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.ClearLog();
    WriteEngineIni(scripts_.path(), c.libraryPath, L"packages here", L"extensions here");
    if (c.setting) engine_.Set(c.setting, c.value);
    EXPECT_FALSE(TestClientOpen(window()));
    EXPECT_FALSE(IsTestClientMode());
    TestClientClose();
    EXPECT_FALSE(IsLibraryLoaded());
    EXPECT_EQ(engine_.Lines(L"Close").size(), c.opened ? 1u : 0u);
    if (c.setting) engine_.Set(c.setting, L"");
  }
  // No ini file at all.
  ::DeleteFileW((scripts_.path() + L"\\script_engine.ini").c_str());
  EXPECT_FALSE(TestClientOpen(window()));
  EXPECT_TRUE(boxes_.shown().empty());
  EXPECT_EQ(Output(), std::vector<std::wstring>{});
}

TEST_F(TestClientTest, TheHandOverEventsMustBeItsOwn) {
  // Another editor in test-client mode holds them: its worker would take
  // this editor's requests.
  UniqueKernelHandle taken(::CreateEventW(nullptr, TRUE, FALSE, L"TestClientEvent"));
  EXPECT_FALSE(TestClientOpen(window()));
  EXPECT_FALSE(IsTestClientMode());
  TestClientClose();
  EXPECT_EQ(engine_.Lines(L"Close").size(), 1u);
}

TEST_F(TestClientTest, OpensTheLibraryOnceWithTheIniValues) {
  Open();
  EXPECT_FALSE(TestClientOpen(window())) << "a second request while the library is loaded does nothing";
  EXPECT_EQ(engine_.Lines(L"Open"), std::vector<std::wstring>{L"Open|packages here|extensions here|1|ui"});
  EXPECT_TRUE(IsTestClientMode());
}

TEST_F(TestClientTest, AnOpenedScriptIsAddedAndItsStartupRuns) {
  Open();
  struct Case {
    const char* name;
    const wchar_t* defined;
    const wchar_t* addResult;
    const wchar_t* word;  // what the library writes before answering -1
    bool added;
    bool startup;
  };
  const Case cases[] = {
      {"added, startup defined", L"EventScriptStartup", L"1", L"", true, true},
      {"added, no startup", L"Other", L"1", L"", true, false},
      {"not added", L"EventScriptStartup", L"0", L"", false, false},
      {"-1, the library wrote 1", L"EventScriptStartup", L"-1", L"1", true, true},
      {"-1, the library wrote 0", L"EventScriptStartup", L"-1", L"0", false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.ClearLog();
    engine_.Set(L"DEFINED", c.defined);
    engine_.Set(L"ADD_RESULT", c.addResult);
    engine_.Set(L"WORD", c.word);
    const std::wstring path = Script(L"startup script number " + std::to_wstring(++n) + L".lua");
    const size_t linesBefore = Output().size();
    ASSERT_NE(Load(path), nullptr);

    std::vector<std::wstring> expected = {L"Add|" + path + L"|0|worker"};
    if (c.added) expected.push_back(L"Message|" + path + L"|14|0|0|EventScriptStartup|worker");
    if (c.startup) {
      expected.push_back(L"Call|" + path + L"|EventScriptStartup|0|0|worker");
      expected.push_back(L"Completed|EventScriptStartup|script");
    }
    EXPECT_EQ(Only(engine_.Log(), {L"Add", L"Message", L"Call", L"Completed"}), expected);
    const std::vector<std::wstring> output = Output();
    if (c.added) {
      ASSERT_EQ(output.size(), linesBefore + 1);
      EXPECT_EQ(output.back(), L"Script engine loaded " + path + L".");
    } else {
      EXPECT_EQ(output.size(), linesBefore);
    }
  }
}

TEST_F(TestClientTest, ClosingAPageRemovesItsScript) {
  Open();
  // The add, the message and the start-up each leave 1 in the word.
  engine_.Set(L"DEFINED", L"EventScriptStartup");
  struct Case {
    const char* name;
    bool hasPath;
    const wchar_t* removeResult;
    const wchar_t* word;
    bool reported;
  };
  const Case cases[] = {
      {"removed", true, L"1", L"", true},
      {"not removed", true, L"0", L"", false},
      // The word keeps what the add before it left there (1).
      {"-1, the word left alone", true, L"-1", L"", true},
      {"-1, the library wrote 0", true, L"-1", L"0", false},
      {"an untitled page", false, L"1", L"", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.Set(L"REMOVE_RESULT", c.removeResult);
    engine_.Set(L"WORD", c.word);
    const std::wstring path = Script(L"removed script " + std::to_wstring(++n) + L".lua");
    EditorPage* page = nullptr;
    if (c.hasPath) {
      page = Load(path);
    } else {
      SendCommand(CMD_NEW);
      page = CurrentPage();
    }
    ASSERT_NE(page, nullptr);
    engine_.ClearLog();
    const size_t linesBefore = Output().size();
    Pages().menuTab = TabOfPage(page);
    EXPECT_EQ(SendCommand(CMD_TAB_CLOSE), 1);

    EXPECT_EQ(engine_.Lines(L"Remove"),
              c.hasPath ? std::vector<std::wstring>{L"Remove|" + path + L"|0|worker"} : std::vector<std::wstring>{});
    const std::vector<std::wstring> output = Output();
    if (c.reported) {
      ASSERT_EQ(output.size(), linesBefore + 1);
      EXPECT_EQ(output.back(), L"Removed " + path + L" in Test Client.");
    } else {
      EXPECT_EQ(output.size(), linesBefore);
    }
  }
}

TEST_F(TestClientTest, CloseAllButThisRemovesTheScriptsOfTheClosedPages) {
  Open();
  engine_.Set(L"REMOVE_RESULT", L"1");
  const std::wstring first = Script(L"first.lua");
  const std::wstring kept = Script(L"kept.lua");
  const std::wstring last = Script(L"last.lua");
  ASSERT_NE(Load(first), nullptr);
  EditorPage* keptPage = Load(kept);
  ASSERT_NE(keptPage, nullptr);
  ASSERT_NE(Load(last), nullptr);
  engine_.ClearLog();

  Pages().menuTab = TabOfPage(keptPage);
  EXPECT_EQ(SendCommand(CMD_TAB_CLOSE_OTHERS), 1);

  std::vector<std::wstring> removed = engine_.Lines(L"Remove");
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::wstring>{L"Remove|" + first + L"|0|worker", L"Remove|" + last + L"|0|worker"}));
  EXPECT_EQ(CurrentPage(), keptPage);
}

TEST_F(TestClientTest, CtrlRRunsTheChosenFunctionOnlyWithAnEmptyParameterList) {
  Open();
  const std::wstring path = Script(
      L"functions.lua", "function Plain\nend\nfunction Empty()\nend\nfunction WithArg(x)\nend\nfunction Odd)(\nend\n");
  ASSERT_NE(Load(path), nullptr);
  ASSERT_EQ(::SendMessageW(Main().functionList, CB_GETCOUNT, 0, 0), 4);
  struct Case {
    int entry;
    const wchar_t* runs;  // none: nothing runs
  };
  const Case cases[] = {{0, L"Plain"}, {1, L"Empty"}, {2, nullptr}, {3, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    engine_.ClearLog();
    // From the list itself, where the user chose the function.
    ::SetFocus(Main().functionList);
    CallListed(c.entry);
    const std::vector<std::wstring> calls = engine_.Lines(L"Call");
    if (c.runs) {
      EXPECT_EQ(calls, std::vector<std::wstring>{L"Call|" + path + L"|" + c.runs + L"|0|0|worker"});
      EXPECT_EQ(engine_.Lines(L"Completed"),
                std::vector<std::wstring>{std::wstring(L"Completed|") + c.runs + L"|script"});
    } else {
      EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(::GetFocus(), CurrentPage()->editor) << "the user goes on in the script";
  }
}

TEST_F(TestClientTest, CtrlROutsideTestClientModeDoesNothing) {
  const std::wstring path = Script(L"no mode.lua");
  ASSERT_NE(Load(path), nullptr);
  CallListed(0);
  EXPECT_TRUE(engine_.Log().empty());
}

TEST_F(TestClientTest, EveryCallBackRoundIsAnsweredBeforeTheCommandReturns) {
  Open();
  ASSERT_NE(Load(Script(L"callbacks.lua")), nullptr);
  engine_.ClearLog();
  engine_.Set(L"CALLBACKS", 3);
  CallListed(0);
  EXPECT_EQ(Only(engine_.Log(), {L"Callback", L"Completed"}),
            (std::vector<std::wstring>{L"Callback answered|Main|script", L"Callback answered|Main|script",
                                       L"Callback answered|Main|script", L"Completed|Main|script"}));
}

TEST_F(TestClientTest, ATimerTickDuringAFunctionRunsTheTimerAfterIt) {
  Open();
  const std::wstring path = Script(L"timer during a call.lua");
  ASSERT_NE(Load(path), nullptr);
  struct Case {
    const char* name;
    const wchar_t* posted;
  };
  for (const Case& c : {Case{"sent", L""}, Case{"posted", L"1"}}) {
    SCOPED_TRACE(c.name);
    engine_.ClearLog();
    engine_.Set(L"TIMER_IN", L"Main");
    engine_.Set(L"TIMER_VALUE", 42);
    engine_.Set(L"TIMER_POSTED", c.posted);
    CallListed(0);
    PumpMessagesUntil([&] { return engine_.Lines(L"Completed|EventApplicationTimer").size() == 1; });
    EXPECT_EQ(Only(engine_.Log(), {L"Call", L"Completed"}),
              (std::vector<std::wstring>{L"Call|" + path + L"|Main|0|0|worker", L"Completed|Main|script",
                                         L"Call|" + path + L"|EventApplicationTimer|0|1|vt 3|42|worker",
                                         L"Completed|EventApplicationTimer|script"}));
  }
  // The argument count goes back to 0 after the timer's call.
  engine_.ClearLog();
  engine_.Set(L"TIMER_IN", L"");
  CallListed(0);
  EXPECT_EQ(engine_.Lines(L"Call"), std::vector<std::wstring>{L"Call|" + path + L"|Main|0|0|worker"});
}

TEST_F(TestClientTest, TimerRecordsAreReadOnlyWhenTheyCanBeAndOnlyForScriptsInTheEngine) {
  Open();
  const std::wstring path = Script(L"timer record.lua");
  ASSERT_NE(Load(path), nullptr);
  const std::wstring otherCase = [&] {
    std::wstring upper = path;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::towupper);
    return upper;
  }();
  const std::wstring notInEngine = scripts_.File(L"never added.lua");

  // A path that runs up to memory that cannot be read.
  SYSTEM_INFO info;
  ::GetSystemInfo(&info);
  auto* pages = static_cast<unsigned char*>(::VirtualAlloc(nullptr, info.dwPageSize * 2, MEM_RESERVE, PAGE_NOACCESS));
  ::VirtualAlloc(pages, info.dwPageSize, MEM_COMMIT, PAGE_READWRITE);
  auto* unterminated = reinterpret_cast<wchar_t*>(pages);
  std::fill(unterminated, unterminated + info.dwPageSize / sizeof(wchar_t), L'a');

  const TestClientTimerRecord known{0, 5, path.c_str()};
  const TestClientTimerRecord knownOtherCase{0, 6, otherCase.c_str()};
  const TestClientTimerRecord unknown{0, 7, notInEngine.c_str()};
  const TestClientTimerRecord runsAway{0, 8, unterminated};
  const TestClientTimerRecord noPath{0, 9, nullptr};
  struct Case {
    const char* name;
    LPARAM record;
    const wchar_t* value;  // none: nothing runs
  };
  const Case cases[] = {
      {"a script in the engine", reinterpret_cast<LPARAM>(&known), L"5"},
      {"its path in other letter case", reinterpret_cast<LPARAM>(&knownOtherCase), L"6"},
      {"a script the engine does not have", reinterpret_cast<LPARAM>(&unknown), nullptr},
      {"a path without an end", reinterpret_cast<LPARAM>(&runsAway), nullptr},
      {"no path", reinterpret_cast<LPARAM>(&noPath), nullptr},
      {"no record", 0, nullptr},
      {"a pointer to nothing", 0x10, nullptr},
      {"a record in unreadable memory", reinterpret_cast<LPARAM>(pages + info.dwPageSize), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.ClearLog();
    ::SendMessageW(window(), UM_TESTCLIENTRESULT, 0, c.record);
    const std::vector<std::wstring> calls = engine_.Lines(L"Call");
    if (c.value) {
      EXPECT_EQ(calls, std::vector<std::wstring>{L"Call|" + path + L"|EventApplicationTimer|0|1|vt 3|" + c.value +
                                                 L"|worker"});
    } else {
      EXPECT_TRUE(calls.empty());
    }
  }
  ::VirtualFree(pages, 0, MEM_RELEASE);

  // Once the page is closed the script is out of the engine.
  Pages().menuTab = Pages().currentTab;
  SendCommand(CMD_TAB_CLOSE);
  engine_.ClearLog();
  ::SendMessageW(window(), UM_TESTCLIENTRESULT, 0, reinterpret_cast<LPARAM>(&known));
  EXPECT_TRUE(engine_.Lines(L"Call").empty());
}

TEST_F(TestClientTest, TimerRecordsOutsideTestClientModeAreIgnored) {
  const std::wstring path = Script(L"no mode timer.lua");
  const TestClientTimerRecord record{0, 1, path.c_str()};
  EXPECT_EQ(::SendMessageW(window(), UM_TESTCLIENTRESULT, 0, reinterpret_cast<LPARAM>(&record)), 0);
  EXPECT_TRUE(engine_.Log().empty());
}

// The WM_QUIT that cut a wait short: taken from the queue, with its exit code.
std::vector<WPARAM> TakeQuitMessages() {
  std::vector<WPARAM> codes;
  MSG message;
  while (::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) codes.push_back(message.wParam);
  return codes;
}

TEST_F(TestClientTest, AWmQuitDuringARequestEndsTheWaitAndIsPostedAgain) {
  Open();
  engine_.Set(L"DEFINED", L"EventScriptStartup");
  engine_.Set(L"QUIT_IN", L"Add");
  const std::wstring first = Script(L"quit during add.lua");
  const size_t linesBefore = Output().size();
  ASSERT_NE(Load(first), nullptr);
  EXPECT_EQ(TakeQuitMessages(), std::vector<WPARAM>{7});
  // The add's outcome was not waited for: nothing more was asked, nothing
  // reported.
  EXPECT_EQ(Only(engine_.Log(), {L"Add", L"Message", L"Call"}),
            std::vector<std::wstring>{L"Add|" + first + L"|0|worker"});
  EXPECT_EQ(Output().size(), linesBefore);

  // The next request waits for the one still with the worker, then goes.
  engine_.Set(L"QUIT_IN", L"");
  engine_.ClearLog();
  const std::wstring second = Script(L"after the quit.lua");
  ASSERT_NE(Load(second), nullptr);
  EXPECT_EQ(Only(engine_.Log(), {L"Add", L"Message", L"Call"}),
            (std::vector<std::wstring>{L"Add|" + second + L"|0|worker",
                                       L"Message|" + second + L"|14|0|0|EventScriptStartup|worker",
                                       L"Call|" + second + L"|EventScriptStartup|0|0|worker"}));
  EXPECT_EQ(Output().back(), L"Script engine loaded " + second + L".");
}

TEST_F(TestClientTest, AWmQuitDuringAFunctionEndsTheWaitAndTheNextCallWaitsForIt) {
  Open();
  const std::wstring path = Script(L"quit during a call.lua");
  ASSERT_NE(Load(path), nullptr);
  struct Case {
    const char* name;
    const wchar_t* quitIn;
  };
  // The WM_QUIT comes while the function runs, or already while the call is
  // handed over, when the function has started but the editor has not heard.
  for (const Case& c : {Case{"while the function runs", L"Call"}, Case{"while it is handed over", L"ScriptingCall"}}) {
    SCOPED_TRACE(c.name);
    engine_.Set(L"QUIT_IN", c.quitIn);
    engine_.Set(L"FUNCTION_MS", 600);
    engine_.ClearLog();
    CallListed(0);
    EXPECT_EQ(TakeQuitMessages(), std::vector<WPARAM>{7});

    engine_.Set(L"QUIT_IN", L"");
    engine_.Set(L"FUNCTION_MS", 0);
    CallListed(0);
    // The second call started only after the first had ended, with its
    // completion reset.
    EXPECT_EQ(Only(engine_.Log(), {L"Call", L"Completed"}),
              (std::vector<std::wstring>{L"Call|" + path + L"|Main|0|0|worker", L"Completed|Main|script",
                                         L"Call|" + path + L"|Main|0|0|worker", L"Completed|Main|script"}));
  }
}

TEST_F(TestClientTest, APageClosedWhileItsScriptIsAddedIsRemovedAfterTheAdd) {
  Open();
  engine_.Set(L"DEFINED", L"EventScriptStartup");
  // While the worker is in ScriptingAdd, the library has the main window
  // close the page: the page and its path are gone before the add returns.
  engine_.Set(L"COMMAND_IN", L"Add");
  engine_.Set(L"COMMAND", CMD_TAB_CLOSE);
  const std::wstring path = Script(L"a script whose page closes during its add.lua");
  const int tabs = TabCount();
  Pages().menuTab = tabs;  // the tab the new page gets
  const size_t linesBefore = Output().size();
  ASSERT_TRUE(LoadDocument(path));
  EXPECT_EQ(TabCount(), tabs);

  EXPECT_EQ(Only(engine_.Log(), {L"Add", L"Path", L"Message", L"Call", L"Remove"}),
            (std::vector<std::wstring>{L"Add|" + path + L"|0|worker", L"Path after the command|" + path + L"|worker",
                                       L"Message|" + path + L"|14|0|0|EventScriptStartup|worker",
                                       L"Call|" + path + L"|EventScriptStartup|0|0|worker",
                                       L"Remove|" + path + L"|0|worker"}));
  const std::vector<std::wstring> output = Output();
  ASSERT_EQ(output.size(), linesBefore + 2);
  EXPECT_EQ(output[linesBefore], L"Script engine loaded " + path + L".");
  EXPECT_EQ(output[linesBefore + 1], L"Removed " + path + L" in Test Client.");
}

TEST_F(TestClientTest, SavingAndReloadScriptRemoveAndAddTheScriptSilently) {
  Open();
  engine_.Set(L"DEFINED", L"EventScriptStartup");
  const std::wstring path = Script(L"saved in the engine.lua");
  EditorPage* page = Load(path);
  ASSERT_NE(page, nullptr);
  const std::vector<std::wstring> expected = {L"Remove|" + path + L"|0|worker", L"Add|" + path + L"|0|worker",
                                              L"Message|" + path + L"|14|0|0|EventScriptStartup|worker",
                                              L"Call|" + path + L"|EventScriptStartup|0|0|worker"};
  for (UINT command : {CMD_SAVE, CMD_RELOAD_SCRIPT}) {
    SCOPED_TRACE(command);
    Type(*page, "-- more\n");
    engine_.ClearLog();
    const std::vector<std::wstring> outputBefore = Output();
    SendCommand(command);
    EXPECT_EQ(Only(engine_.Log(), {L"Add", L"Remove", L"Message", L"Call"}), expected);
    EXPECT_EQ(Output(), outputBefore);
  }
  // A page that was never saved has nothing to reload.
  SendCommand(CMD_NEW);
  engine_.ClearLog();
  SendCommand(CMD_RELOAD_SCRIPT);
  EXPECT_TRUE(engine_.Log().empty());
}

TEST_F(TestClientTest, ASaveDuringAFunctionReloadsAfterIt) {
  Open();
  const std::wstring path = Script(L"saved during a call.lua");
  EditorPage* page = Load(path);
  ASSERT_NE(page, nullptr);
  Type(*page, "-- changed\n");
  engine_.Set(L"COMMAND_IN", L"Call");
  engine_.Set(L"COMMAND", CMD_SAVE);
  engine_.ClearLog();
  CallListed(0);
  EXPECT_EQ(Only(engine_.Log(), {L"Call", L"Completed", L"Remove", L"Add"}),
            (std::vector<std::wstring>{L"Call|" + path + L"|Main|0|0|worker", L"Completed|Main|script",
                                       L"Remove|" + path + L"|0|worker", L"Add|" + path + L"|0|worker"}));
  EXPECT_EQ(ReadFileString(path), "-- changed\nfunction Main()\nend\n");
}

TEST_F(TestClientTest, DestroyingTheMainWindowClosesTheEngine) {
  Open();
  ASSERT_NE(Load(Script(L"open at the end.lua")), nullptr);
  engine_.ClearLog();
  Process().closing = true;
  ::DestroyWindow(window());
  EXPECT_EQ(engine_.Log(), std::vector<std::wstring>{L"Close|ui"});
  EXPECT_FALSE(IsTestClientMode());
  EXPECT_FALSE(IsLibraryLoaded());
  // Nothing of the mode is left behind.
  UniqueKernelHandle handOver(::OpenEventW(SYNCHRONIZE, FALSE, L"TestClientEvent"));
  EXPECT_FALSE(handOver);
}

TEST_F(TestClientTest, TheWindowClosedDuringAFunctionClosesTheEngineAndTheWaitEnds) {
  Open();
  ASSERT_NE(Load(Script(L"exit during a call.lua")), nullptr);
  // The library posts Exit while the function runs, and goes on only when it
  // is closed.
  engine_.Set(L"COMMAND_IN", L"Call");
  engine_.Set(L"COMMAND", CMD_EXIT);
  engine_.Set(L"COMMAND_POSTED", L"1");
  engine_.ClearLog();
  CallListed(0);
  EXPECT_FALSE(::IsWindow(window()));
  EXPECT_FALSE(IsTestClientMode());
  // The removal the closing page asked for went with the engine.
  EXPECT_EQ(Only(engine_.Log(), {L"Call", L"Remove", L"Close"}),
            (std::vector<std::wstring>{L"Call|" + scripts_.File(L"exit during a call.lua") + L"|Main|0|0|worker",
                                       L"Close|ui"}));
  EXPECT_EQ(TakeQuitMessages(), std::vector<WPARAM>{0});
}

}  // namespace
