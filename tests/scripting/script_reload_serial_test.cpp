// Reload Script and every save ask the screen reader's window to reload the
// script, and the Output pane shows how it answered. The reader is a window of
// its class on a thread of this process, which answers 1, 0 or not at all.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "base/process_state.h"
#include "documents/document_io.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "scripting/output_pane.h"
#include "support/dialog_answers.h"
#include "support/main_window_fixture.h"
#include "support/notification_double.h"
#include "support/message_pump.h"
#include "support/reader_window.h"
#include "support/temp_folder.h"
#include "support/window_text.h"

namespace {

std::wstring LastOutputLine() {
  std::wstring text = WindowText(Main().outputPane);
  if (text.ends_with(L"\r\n")) text.resize(text.size() - 2);
  const size_t start = text.rfind(L"\r\n");
  return start == std::wstring::npos ? text : text.substr(start + 2);
}

int OutputLineCount() { return static_cast<int>(::SendMessageW(Main().outputPane, EM_GETLINECOUNT, 0, 0)); }

class ScriptReloadTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(::FindWindowW(L"Velmora_qorel_reader", nullptr), nullptr) << "a reader window is still open";
    MainWindowFixture::SetUp();
    PumpMessages(10);
  }

  void TearDown() override {
    MainWindowFixture::TearDown();
    PumpMessages(10);
  }

  EditorPage* LoadedScript(const std::wstring& name) {
    const std::wstring path = scripts_.File(name);
    WriteFileBytes(path, std::string("-- a script\n"));
    return LoadDocument(path) ? CurrentPage() : nullptr;
  }

  TempFolder scripts_;
  MessageBoxAnswers boxes_;
};

TEST_F(ScriptReloadTest, ReloadScriptSendsThePathAndShowsTheAnswer) {
  EditorPage* page = LoadedScript(L"reloaded by the reader.lua");
  ASSERT_NE(page, nullptr);
  const std::wstring path = *page->path;
  struct Case {
    const char* name;
    std::optional<ReaderAnswer> reader;  // none: no reader running
    std::wstring line;
  };
  const Case cases[] = {
      {"reloaded", ReaderAnswer::Reloaded, L"Reloaded " + path + L" OK."},
      {"not reloaded", ReaderAnswer::NotReloaded, L"Couldn't reload " + path + L"."},
      {"no answer in time", ReaderAnswer::Never, L"Refresh request timed out."},
      {"no reader", std::nullopt, L"Couldn't connect to Velmora screenreader."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<ReaderWindow> reader;
    if (c.reader) reader.emplace(*c.reader);
    const int linesBefore = OutputLineCount();
    const ULONGLONG start = ::GetTickCount64();
    SendCommand(CMD_RELOAD_SCRIPT);
    const ULONGLONG took = ::GetTickCount64() - start;
    EXPECT_EQ(LastOutputLine(), c.line);
    EXPECT_EQ(OutputLineCount(), linesBefore + 1) << "one line per reload";
    if (!reader) continue;
    const std::vector<ReaderWindow::Request> requests = reader->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].code, 0xBEADFEEDu);
    // n units travel as 2n + 2 bytes, the terminator included.
    EXPECT_EQ(requests[0].bytes, (path.size() + 1) * 2);
    EXPECT_EQ(requests[0].data, PathBytesWithTerminator(path));
    if (c.reader == ReaderAnswer::Never) EXPECT_GE(took, 4900u) << "the reader is given 5000 ms";
  }
}

// The outcome of a reload is spoken where the system can: the line is also
// raised as a notification, so the user hears it without leaving the script.
TEST_F(ScriptReloadTest, TheOutcomeIsAnnounced) {
  EditorPage* page = LoadedScript(L"announced.lua");
  ASSERT_NE(page, nullptr);
  NotificationDouble notifications;
  ReaderWindow reader(ReaderAnswer::Reloaded);
  SendCommand(CMD_RELOAD_SCRIPT);
  EXPECT_EQ(notifications.Count(), 1);
  EXPECT_EQ(notifications.Text(), L"Reloaded " + *page->path + L" OK.");
}

TEST_F(ScriptReloadTest, EverySaveReloadsTheFileJustWritten) {
  ReaderWindow reader(ReaderAnswer::Reloaded);
  EditorPage* page = LoadedScript(L"saved.lua");
  ASSERT_NE(page, nullptr);
  Type(*page, "x = 1\n");
  SendCommand(CMD_SAVE);
  EXPECT_EQ(LastOutputLine(), L"Reloaded " + *page->path + L" OK.");

  // Save As reloads the new file, not the old one.
  const std::wstring renamed = scripts_.File(L"saved under a new name.lua");
  FileDialogAnswers dialogs;
  dialogs.Queue({true, renamed});
  SendCommand(CMD_SAVE_AS);
  EXPECT_EQ(LastOutputLine(), L"Reloaded " + renamed + L" OK.");

  // A page saved for the first time, too.
  SendCommand(CMD_NEW);
  Type(*CurrentPage(), "y = 2\n");
  const std::wstring first = scripts_.File(L"first save.lua");
  dialogs.Queue({true, first});
  SendCommand(CMD_SAVE);
  EXPECT_EQ(LastOutputLine(), L"Reloaded " + first + L" OK.");

  const std::vector<ReaderWindow::Request> requests = reader.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].data, PathBytesWithTerminator(renamed));
  EXPECT_EQ(requests[2].data, PathBytesWithTerminator(first));
}

TEST_F(ScriptReloadTest, WhilePausedTheReloadHappensButLeavesNoLine) {
  ReaderWindow reader(ReaderAnswer::Reloaded);
  ASSERT_NE(LoadedScript(L"paused.lua"), nullptr);
  const int linesBefore = OutputLineCount();
  SetOutputPaused(true);
  SendCommand(CMD_RELOAD_SCRIPT);
  SetOutputPaused(false);
  EXPECT_EQ(reader.requests().size(), 1u);
  EXPECT_EQ(OutputLineCount(), linesBefore);
}

TEST_F(ScriptReloadTest, NothingIsReloadedForAnUntitledPageOrWhileClosing) {
  ReaderWindow reader(ReaderAnswer::Reloaded);
  SendCommand(CMD_NEW);
  const int linesBefore = OutputLineCount();
  SendCommand(CMD_RELOAD_SCRIPT);
  EXPECT_EQ(OutputLineCount(), linesBefore);

  EditorPage* page = LoadedScript(L"saved while closing.lua");
  ASSERT_NE(page, nullptr);
  Type(*page, "z = 3\n");
  Process().closing = true;
  EXPECT_TRUE(SaveDocument(*page->path, *page));
  Process().closing = false;
  EXPECT_EQ(ReadFileString(*page->path), "z = 3\n-- a script\n");
  EXPECT_TRUE(reader.requests().empty());
}

}  // namespace
