// The built help file with the program's real menus and with the system's
// own HTML Help library (none sits beside this test program).
#include <windows.h>

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/startup.h"
#include "base/process_state.h"
#include "base/text_helpers.h"
#include "desktop/help.h"
#include "documents/tab_menu.h"
#include "resources/resource_ids.h"
#include "support/chm_storage.h"
#include "support/main_window_fixture.h"
#include "support/menu_items.h"
#include "support/message_pump.h"

namespace {

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(FolderOf(path).value_or(L""));
}

std::wstring HelpFile() { return ProgramFolder() + L"\\" + kHelpFileName; }

// A menu item's name as the index spells it: without the key after the TAB,
// the '&' marks and a closing "...".
std::wstring IndexName(std::wstring text) {
  text = text.substr(0, text.find(L'\t'));
  std::wstring name;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    name += text[i];
  }
  if (name.size() > 3 && name.compare(name.size() - 3, 3, L"...") == 0) name.resize(name.size() - 3);
  return name;
}

void CollectItems(HMENU menu, std::vector<std::wstring>& names) {
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const std::optional<MenuEntry> item = MenuEntryAt(menu, i);
    if (!item || item->separator) continue;
    if (item->submenu) {
      CollectItems(item->submenu, names);
      continue;
    }
    // The recent files and the open tabs are names of files, not commands.
    const bool fileName = (item->id >= CMD_RECENT_FILE_1 && item->id <= CMD_RECENT_SEPARATOR) ||
                          (item->id >= CMD_WINDOW_FIRST && item->id <= CMD_WINDOW_LAST);
    if (!fileName) names.push_back(IndexName(item->text));
  }
}

std::set<std::wstring> IndexNames() {
  std::set<std::wstring> names;
  const std::string index = ReadChmFile(HelpFile(), L"index.hhk").value_or("");
  const std::regex name(R"re(<param name="Name" value="([^"]*)")re", std::regex::icase);
  for (auto it = std::sregex_iterator(index.begin(), index.end(), name); it != std::sregex_iterator(); ++it) {
    const std::string value = (*it)[1];
    names.insert(std::wstring(value.begin(), value.end()));
  }
  return names;
}

class HelpWithTheProgramTest : public MainWindowFixture {};

TEST_F(HelpWithTheProgramTest, EveryItemOfTheMenusHasAnIndexEntry) {
  // The menu bar with every item it can hold.
  Process().signingEnabled = true;
  InstallMenuBar(window());
  std::vector<std::wstring> items;
  CollectItems(::GetMenu(window()), items);
  UniqueMenu tabMenu = BuildTabMenu(L"script.lua");
  CollectItems(tabMenu.get(), items);
  Process().signingEnabled = false;

  const std::set<std::wstring> index = IndexNames();
  ASSERT_FALSE(index.empty());
  ASSERT_GE(items.size(), 30u);
  for (const std::wstring& item : items) {
    // The tab menu's Save item names its tab.
    const std::wstring name = item.rfind(L"Save script.lua", 0) == 0 ? L"Save (tab menu)" : item;
    EXPECT_TRUE(index.count(name)) << std::string(name.begin(), name.end()) << " is not in the help index";
  }
}

// The help window of this process that the library shows, if any.
BOOL CALLBACK FindOwnHelpWindow(HWND window, LPARAM result) {
  if (!IsOwnHelpWindow(window)) return TRUE;
  *reinterpret_cast<HWND*>(result) = window;
  return FALSE;
}

HWND OwnHelpWindow() {
  HWND found = nullptr;
  ::EnumWindows(FindOwnHelpWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

TEST_F(HelpWithTheProgramTest, TheSystemsHelpLibraryShowsTheBuiltFileAndIsClosedAtExit) {
  ::ShowWindow(window(), SW_SHOW);
  InitHelp(HelpFile());
  if (!IsHelpAvailable()) GTEST_SKIP() << "the system has no HTML Help library";
  SendCommand(CMD_HELP_CONTENTS);
  HWND help = nullptr;
  PumpMessagesUntil([&] { return (help = OwnHelpWindow()) != nullptr; }, 10000);
  ASSERT_NE(help, nullptr) << "no help window came up";
  EXPECT_TRUE(::IsWindowVisible(help));
  // The index, at a setting's name, and the search.
  EditorPage* page = AddLoadedPage("TabSize = 2\n");
  ::SendMessageW(page->editor, SCI_GOTOPOS, 3, 0);
  SendCommand(CMD_HELP_INDEX);
  SendCommand(CMD_HELP_SEARCH);
  PumpMessages(200);
  EXPECT_EQ(OwnHelpWindow(), help);

  CloseHelpWindow();
  PumpMessagesUntil([&] { return !::IsWindow(help); }, 10000);
  EXPECT_FALSE(::IsWindow(help));
  UnloadHelp();
}

}  // namespace
