// The function list follows the current page only: saving another page (Save
// All, the tab menu's Save) leaves it to the page the user looks at.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "documents/document_io.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/dialog_answers.h"
#include "support/main_window_fixture.h"
#include "support/temp_folder.h"

namespace {

std::vector<std::wstring> ListedEntries() {
  std::vector<std::wstring> entries;
  const auto count = ::SendMessageW(Main().functionList, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t text[128] = {};
    ::SendMessageW(Main().functionList, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    entries.emplace_back(text);
  }
  return entries;
}

class FunctionListPagesTest : public MainWindowFixture {
 protected:
  MessageBoxAnswers boxes_;
  FileDialogAnswers dialogs_;
};

TEST_F(FunctionListPagesTest, SavingAnotherPageKeepsTheCurrentPagesFunctions) {
  const std::wstring other = folder().File(L"other.lua");
  const std::wstring current = folder().File(L"current.lua");
  WriteFileBytes(other, std::string("function Other()\nend\n"));
  WriteFileBytes(current, std::string("function Mine()\nend\n"));
  ASSERT_TRUE(LoadDocument(other));
  ASSERT_TRUE(LoadDocument(current));
  Type(*PageOfTab(1), "-- changed\n");
  ASSERT_EQ(ListedEntries(), std::vector<std::wstring>{L"Mine()"});

  dialogs_.Queue({false, L""});  // the Untitled page's Save As: cancelled
  SendCommand(CMD_SAVE_ALL);
  EXPECT_EQ(ReadFileString(other), "-- changed\nfunction Other()\nend\n");
  EXPECT_EQ(ListedEntries(), std::vector<std::wstring>{L"Mine()"});

  Type(*PageOfTab(1), "-- again\n");
  Pages().menuTab = 1;
  SendCommand(CMD_TAB_SAVE);  // "Save other.lua *" of the tab menu
  EXPECT_EQ(ListedEntries(), std::vector<std::wstring>{L"Mine()"});
  // Going to that page lists its own functions.
  SelectTab(1);
  EXPECT_EQ(ListedEntries(), std::vector<std::wstring>{L"Other()"});
}

}  // namespace
