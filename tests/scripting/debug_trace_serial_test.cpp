// The debug-trace channel fed from another process: a trace writer that plays
// the script manager opens the editor's shared block and events by name and
// hands over records one at a time, each waiting for its acknowledgement.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "base/handles.h"
#include "base/process_state.h"
#include "config/editor_styling.h"
#include "config/settings_store.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "scripting/debug_trace_channel.h"
#include "support/child_process.h"
#include "support/main_window_fixture.h"
#include "support/message_pump.h"
#include "support/text_lines.h"
#include "support/window_text.h"

namespace {

constexpr DWORD kNotOpened = static_cast<DWORD>(-1);

std::wstring PaneText() { return WindowText(Main().outputPane); }

// The pane's lines, each without its CR LF; none for an empty pane.
std::vector<std::wstring> PaneLines() { return SplitLines(PaneText()); }

std::wstring WriterProgram() { return BesideTests(L"trace_writer.exe"); }

class DebugTraceTest : public MainWindowFixture {
 protected:
  // Runs the writer to its end while this thread answers the pane; its exit
  // code is the number of records acknowledged.
  static DWORD RunWriter(const std::wstring& arguments, DWORD timeoutMs = 90000) {
    ChildProcess writer(WriterProgram(), arguments);
    EXPECT_TRUE(writer.started()) << "trace_writer.exe beside the tests";
    const std::optional<DWORD> code = writer.WaitPumping(timeoutMs);
    EXPECT_TRUE(code.has_value()) << "the writer did not finish";
    return code.value_or(kNotOpened);
  }

  void SetTracing(const wchar_t* value) {
    WriteSetting(L"Editor", L"DebugFunctionTracing", std::wstring(value));
    EditorPage* page = CurrentPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ApplyEditorSettings(page->sci));
  }
};

// Every code of the record table, with its text, in one run of the writer.
struct CodeCase {
  unsigned code;
  const wchar_t* text;
  const wchar_t* shownWithTracing;     // the pane's text for the record, tracing on
  const wchar_t* shownWithoutTracing;  // and off
};

const CodeCase kCodeCases[] = {
    {4097, L"EventScriptStartup", L"Entered function 'EventScriptStartup'.\r\r\n", L""},
    {4098, L"EventScriptStartup", L"Exited function.\r\n", L""},
    {4100, L"Speak said hello", L"Speak said hello\r\n", L"Speak said hello\r\n"},
    {4102, L"another text line", L"another text line\r\n", L"another text line\r\n"},
    {4099, L"not shown", L"", L""},
    {4101, L"not shown", L"", L""},
    {4096, L"not shown", L"", L""},
    {4103, L"not shown", L"", L""},
    {0, L"not shown", L"", L""},
    {4294967295u, L"not shown", L"", L""},
};

TEST_F(DebugTraceTest, EveryCodeIsAcknowledgedAndShownAsTheTracingSwitchSays) {
  std::wstring arguments;
  for (const CodeCase& c : kCodeCases) arguments += L" --record " + std::to_wstring(c.code) + L" \"" + c.text + L"\"";
  for (const bool tracing : {true, false}) {
    SCOPED_TRACE(tracing ? "tracing on" : "tracing off");
    SetTracing(tracing ? L"ON" : L"OFF");
    ASSERT_EQ(Styling().functionTracingEnabled, tracing);
    SendCommand(CMD_OUTPUT_CLEAR_ALL);
    EXPECT_EQ(RunWriter(arguments), std::size(kCodeCases));
    std::wstring expected;
    for (const CodeCase& c : kCodeCases) expected += tracing ? c.shownWithTracing : c.shownWithoutTracing;
    EXPECT_EQ(PaneText(), expected);
  }
}

TEST_F(DebugTraceTest, TracingFollowsTheStoredSwitchWhenTheStylingIsApplied) {
  // Only the exact upper-case value switches it on.
  struct Case {
    const wchar_t* value;
    bool shown;
  };
  for (const Case c : {Case{L"ON", true}, Case{L"on", false}, Case{L"OFF", false}, Case{L"ON", true}}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.value)));
    SetTracing(c.value);
    SendCommand(CMD_OUTPUT_CLEAR_ALL);
    EXPECT_EQ(RunWriter(L"--record 4098 x"), 1u);
    EXPECT_EQ(PaneText(), c.shown ? L"Exited function.\r\n" : L"");
  }
}

TEST_F(DebugTraceTest, WhilePausedRecordsAreAcknowledgedAndDropped) {
  SendCommand(CMD_OUTPUT_PAUSE);
  EXPECT_EQ(RunWriter(L"--record 4100 one --record 4102 two --record 4100 three"), 3u);
  EXPECT_EQ(PaneText(), L"");
  SendCommand(CMD_OUTPUT_RESUME);
  // Resume brings nothing back; what comes next is shown.
  EXPECT_EQ(PaneText(), L"");
  EXPECT_EQ(RunWriter(L"--record 4100 four"), 1u);
  EXPECT_EQ(PaneText(), L"four\r\n");
}

TEST_F(DebugTraceTest, TenThousandRecordsInARowArriveWholeAndInOrder) {
  EXPECT_EQ(RunWriter(L"--record 4100 \"trace line\" --repeat 10000 --number"), 10000u);
  const std::vector<std::wstring> lines = PaneLines();
  ASSERT_EQ(lines.size(), 10000u);
  for (size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(lines[i], L"trace line #" + std::to_wstring(i + 1)) << "line " << i;
  }
}

TEST_F(DebugTraceTest, ARecordIsInThePaneWhenTheWriterSeesItAcknowledged) {
  // The writer reads the pane itself each time its wait for the completion
  // ends, as a script manager may rely on.
  EXPECT_EQ(RunWriter(L"--record 4100 \"checked line\" --repeat 200 --number --check-pane"), 200u);
}

// The test client waits for a script function in a loop that carries out
// only sent messages; the function's trace must still reach the pane, or the
// script, held until its records are acknowledged, would never finish.
TEST_F(DebugTraceTest, TheTraceFlowsWhileThePanesThreadCarriesOutOnlySentMessages) {
  PumpMessages(50);
  ChildProcess writer(WriterProgram(), L"--record 4100 \"while waiting\" --repeat 20 --number --ack-timeout 5000");
  ASSERT_TRUE(writer.started());
  const ULONGLONG deadline = ::GetTickCount64() + 60000;
  while (writer.running() && ::GetTickCount64() < deadline) {
    MSG message;
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
  }
  EXPECT_EQ(writer.WaitPumping(1000), 20u);
  const std::vector<std::wstring> lines = PaneLines();
  ASSERT_EQ(lines.size(), 20u);
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], L"while waiting #" + std::to_wstring(i + 1));
}

TEST_F(DebugTraceTest, StoppingWhileRecordsArriveKeepsEveryAcknowledgedRecord) {
  ChildProcess writer(WriterProgram(), L"--record 4100 arriving --repeat 1000000 --number --ack-timeout 3000");
  ASSERT_TRUE(writer.started());
  ASSERT_TRUE(PumpMessagesUntil([] { return PaneLines().size() >= 200; }, 60000));
  StopDebugTraceChannel();
  EXPECT_FALSE(IsDebugTraceChannelRunning());
  const std::optional<DWORD> acknowledged = writer.WaitPumping(30000);
  ASSERT_TRUE(acknowledged.has_value());
  // Every record the writer saw acknowledged is in the pane, in order, and
  // nothing after them.
  const std::vector<std::wstring> lines = PaneLines();
  ASSERT_EQ(lines.size(), *acknowledged);
  for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], L"arriving #" + std::to_wstring(i + 1));
}

// Ends the process when a stop does not come back: a stop that deadlocks
// would otherwise hold the test until its time-out, with no message.
class Watchdog {
 public:
  explicit Watchdog(DWORD ms) : done_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = std::thread([this, ms] {
      if (::WaitForSingleObject(done_.get(), ms) == WAIT_TIMEOUT) {
        std::fputs("the channel stop did not return: deadlock\n", stderr);
        std::fflush(stderr);
        ::TerminateProcess(::GetCurrentProcess(), 3);
      }
    });
  }
  ~Watchdog() {
    ::SetEvent(done_.get());
    thread_.join();
  }

 private:
  UniqueKernelHandle done_;
  std::thread thread_;
};

// Waits without dispatching anything until a thread of this process is held
// in a send to this thread's windows: the record handed over to the pane.
bool WaitForHandOver(DWORD timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  while (::GetTickCount64() < deadline) {
    if (HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) return true;
    ::Sleep(5);
  }
  return false;
}

TEST_F(DebugTraceTest, StoppingWhileTheThreadHandsARecordToThePaneFinishesIt) {
  PumpMessages(50);
  ChildProcess writer(WriterProgram(), L"--record 4100 \"last words\" --ack-timeout 20000");
  ASSERT_TRUE(writer.started());
  // The thread has the record and waits for the pane, which waits for this
  // thread: the stop must carry the record through, not wait on it, and not
  // drop it.
  ASSERT_TRUE(WaitForHandOver(20000));
  {
    Watchdog watchdog(15000);
    StopDebugTraceChannel();
  }
  EXPECT_EQ(PaneText(), L"last words\r\n");
  EXPECT_EQ(writer.WaitPumping(30000), 1u);
}

TEST_F(DebugTraceTest, ClosingTheWindowWhileTheThreadHandsARecordOverAcknowledgesIt) {
  PumpMessages(50);
  ChildProcess writer(WriterProgram(), L"--record 4100 \"too late\" --ack-timeout 20000");
  ASSERT_TRUE(writer.started());
  ASSERT_TRUE(WaitForHandOver(20000));
  {
    Watchdog watchdog(15000);
    // As Exit does: nothing is written while the window closes.
    Process().closing = true;
    ::DestroyWindow(window());
  }
  EXPECT_FALSE(IsDebugTraceChannelRunning());
  EXPECT_EQ(writer.WaitPumping(30000), 1u);
}

TEST_F(DebugTraceTest, AWriterThatNeverStopsSettingTheEventCannotHoldUpTheStop) {
  ChildProcess writer(WriterProgram(), L"--flood 2000000000");
  ASSERT_TRUE(writer.started());
  ::Sleep(300);
  ASSERT_TRUE(writer.running());
  Watchdog watchdog(15000);
  StopDebugTraceChannel();
  EXPECT_FALSE(IsDebugTraceChannelRunning());
}

TEST_F(DebugTraceTest, TheAttachedEventIsSetFromStartToStop) {
  UniqueKernelHandle attached(::OpenEventW(SYNCHRONIZE, FALSE, L"VelmoraScriptDebugAttachedEvent"));
  ASSERT_TRUE(attached);
  EXPECT_EQ(::WaitForSingleObject(attached.get(), 0), WAIT_OBJECT_0);
  StopDebugTraceChannel();
  EXPECT_EQ(::WaitForSingleObject(attached.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  ASSERT_TRUE(StartDebugTraceChannel());
  EXPECT_EQ(::WaitForSingleObject(attached.get(), 0), WAIT_OBJECT_0);
}

TEST_F(DebugTraceTest, ObjectsTheScriptManagerMadeFirstAreOpenedWithTheirRecord) {
  StopDebugTraceChannel();
  // The script manager was there first and has a record waiting.
  UniqueKernelHandle block(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                                L"VelmoraScriptManagerSharedMemory"));
  UniqueKernelHandle debug(::CreateEventW(nullptr, TRUE, FALSE, L"VelmoraScriptDebugEvent"));
  UniqueKernelHandle complete(::CreateEventW(nullptr, TRUE, FALSE, L"VelmoraScriptDebugCompleteEvent"));
  ASSERT_TRUE(block && debug && complete);
  {
    UniqueMappedView view(::MapViewOfFile(block.get(), FILE_MAP_ALL_ACCESS, 0, 0, 4096));
    ASSERT_TRUE(view);
    const unsigned char record[] = {0x04, 0x10, 0, 0, 'w', 0, 'a', 0, 'i', 0, 't', 0, 'e', 0, 'd', 0, 0, 0};
    std::memcpy(view.get(), record, sizeof record);
  }
  ::SetEvent(debug.get());
  ASSERT_TRUE(StartDebugTraceChannel());
  HANDLE completion = complete.get();
  EXPECT_TRUE(PumpMessagesUntil([completion] { return ::WaitForSingleObject(completion, 0) == WAIT_OBJECT_0; }));
  EXPECT_EQ(PaneText(), L"waited\r\n");
  EXPECT_EQ(::WaitForSingleObject(debug.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the debug event is reset";
}

TEST_F(DebugTraceTest, WithoutItsSharedBlockTheChannelStartsNothing) {
  StopDebugTraceChannel();
  // Another kind of object holds the name, so no mapping can be made.
  UniqueKernelHandle squatter(::CreateEventW(nullptr, TRUE, FALSE, L"VelmoraScriptManagerSharedMemory"));
  ASSERT_TRUE(squatter);
  EXPECT_FALSE(StartDebugTraceChannel());
  EXPECT_FALSE(IsDebugTraceChannelRunning());
  UniqueKernelHandle attached(::OpenEventW(SYNCHRONIZE, FALSE, L"VelmoraScriptDebugAttachedEvent"));
  EXPECT_FALSE(attached && ::WaitForSingleObject(attached.get(), 0) == WAIT_OBJECT_0);
  StopDebugTraceChannel();  // nothing to stop
  EXPECT_EQ(RunWriter(L"--record 4100 lost"), kNotOpened);
}

TEST_F(DebugTraceTest, ATextWithoutTerminatorIsReadToTheEndOfTheBlockOnly) {
  EXPECT_EQ(RunWriter(L"--unterminated --record 4100 abc"), 1u);
  std::wstring expected;
  while (expected.size() < 2046) expected += L"abc";
  expected.resize(2046);
  EXPECT_EQ(PaneText(), expected + L"\r\n");
}

TEST_F(DebugTraceTest, AWriterThatKeepsSettingTheEventWithoutWaitingDoesNoHarm) {
  struct Case {
    const char* label;
    const wchar_t* floodCode;  // none: codes that show nothing
  };
  for (const Case c : {Case{"records that show nothing", nullptr}, Case{"text lines", L"4100"}}) {
    SCOPED_TRACE(c.label);
    SendCommand(CMD_OUTPUT_CLEAR_ALL);
    std::wstring arguments = L"--flood 2000 --record 4100 \"after the flood\" --repeat 3 --number";
    if (c.floodCode) arguments += std::wstring(L" --flood-code ") + c.floodCode;
    EXPECT_EQ(RunWriter(arguments), 3u);
    // Whatever of the flood was shown is whole lines of it; then the records
    // of a writer that waits again, each once and in order.
    std::vector<std::wstring> lines = PaneLines();
    ASSERT_GE(lines.size(), 3u);
    const std::vector<std::wstring> last(lines.end() - 3, lines.end());
    EXPECT_EQ(last, (std::vector<std::wstring>{L"after the flood #1", L"after the flood #2", L"after the flood #3"}));
    lines.resize(lines.size() - 3);
    for (const std::wstring& line : lines) EXPECT_EQ(line, L"flood");
    if (!c.floodCode) EXPECT_TRUE(lines.empty());
  }
}

}  // namespace
