#include "config/localised_menu.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/handles.h"
#include "base/text_helpers.h"
#include "config/text_table.h"
#include "resources/resource_ids.h"

namespace {

// ---------------------------------------------------------------- the tables

TEST(PopupTextFor, Cases) {
  struct Case {
    const wchar_t* placeholder;
    std::optional<TextId> row;
  } cases[] = {
      {L"xFile", TextId::ID_FILE},   {L"xEdit", TextId::ID_EDIT},   {L"xView", TextId::ID_VIEW},
      {L"xDebug", TextId::ID_DEBUG}, {L"xTools", TextId::ID_TOOLS}, {L"xWindow", TextId::ID_WINDOW},
      {L"xHelp", TextId::ID_HELP},   {L"xfile", std::nullopt},      {L"XFILE", std::nullopt},
      {L"xFile ", std::nullopt},     {L"File", std::nullopt},       {L"&File", std::nullopt},
      {L"", std::nullopt},           {L"xF", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PopupTextFor(c.placeholder), c.row) << AnsiFromWide(c.placeholder);
}

TEST(CommandTextFor, TheMenuCommands) {
  struct Case {
    UINT command;
    int row;
  } cases[] = {
      {40005, 4},
      {40006, 5},
      {40018, 6},
      {40208, 11},
      {40014, 7},
      {40015, 8},
      {40017, 9},
      {40004, 10},
      {40034, 13},
      {40035, 14},
      {40036, 15},
      {40037, 16},
      {40038, 17},
      {40039, 18},
      {40040, 19},
      {40045, 20},
      {40054, 21},
      {40055, 22},
      {40203, 23},
      {40063, 24},
      {40066, 25},
      {40076, 26},
      {40052, 32},
      {40078, 27},
      {40227, 28},
      {40200, 29},
      {40199, 36},
      {40198, 37},
      {40197, 38},
      {40043, 39},
      // Close All But This for the current tab, in the File menu too.
      {CMD_CLOSE_OTHER_PAGES, 46},
  };
  for (const Case& c : cases) {
    auto row = CommandTextFor(c.command);
    ASSERT_TRUE(row) << c.command;
    EXPECT_EQ(static_cast<int>(*row), c.row) << c.command;
  }
}

TEST(CommandTextFor, OtherCommandsHaveNoMenuText) {
  for (UINT command : {0u, 40059u /* xView */, 40008u, 40062u, 40081u, 40092u, 40201u, 40228u, 65535u})
    EXPECT_FALSE(CommandTextFor(command)) << command;
}

// ------------------------------------------------------------- the decision

struct PlanCase {
  const char* name;
  SourceMenuItem item;
  bool destinationEmpty;
  bool lastPlacedIsSeparator;
  bool signingEnabled;
  bool placed;
  std::optional<TextId> text;
};

const PlanCase kPlanCases[] = {
    {"known popup", {MenuItemKind::Popup, L"xTools", 0}, true, false, false, true, TextId::ID_TOOLS},
    {"popup differing in case", {MenuItemKind::Popup, L"xtools", 0}, false, false, false, false, std::nullopt},
    {"popup of no table row", {MenuItemKind::Popup, L"xOther", 0}, false, false, false, false, std::nullopt},
    {"popup after a separator", {MenuItemKind::Popup, L"xHelp", 0}, false, true, false, true, TextId::ID_HELP},
    {"leading separator", {MenuItemKind::Separator, L"", 0}, true, false, false, false, std::nullopt},
    {"separator after a separator", {MenuItemKind::Separator, L"", 0}, false, true, false, false, std::nullopt},
    {"separator after an item", {MenuItemKind::Separator, L"", 0}, false, false, false, true, std::nullopt},
    {"known command", {MenuItemKind::Command, L"x&New", CMD_NEW}, true, false, false, true, TextId::IDM_NEW},
    {"command text plays no part",
     {MenuItemKind::Command, L"xFile", CMD_EXIT},
     false,
     true,
     false,
     true,
     TextId::ID_FILE_EXIT},
    {"command of no table row", {MenuItemKind::Command, L"xView", CMD_VIEW}, false, false, true, false, std::nullopt},
    {"sign script without the switch",
     {MenuItemKind::Command, L"xSign", CMD_SIGN},
     false,
     false,
     false,
     false,
     std::nullopt},
    {"sign script with the switch",
     {MenuItemKind::Command, L"xSign", CMD_SIGN},
     false,
     false,
     true,
     true,
     TextId::IDM_TOOLS_SIGNSCRIPT},
};

TEST(PlanMenuItem, Cases) {
  for (const PlanCase& c : kPlanCases) {
    SCOPED_TRACE(c.name);
    MenuItemPlan plan = PlanMenuItem(c.item, c.destinationEmpty, c.lastPlacedIsSeparator, c.signingEnabled);
    EXPECT_EQ(plan.placed, c.placed);
    EXPECT_EQ(plan.text, c.text);
  }
}

// ------------------------------------------------------------ built menus

// One line per item: the text and command of a command item, "-" for a
// separator, the text and then the indented items of a popup.
void Describe(HMENU menu, const std::wstring& indent, std::vector<std::wstring>& lines) {
  int count = ::GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STATE;
    ASSERT_TRUE(::GetMenuItemInfoW(menu, position, TRUE, &info));
    wchar_t text[256] = {};
    ::GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
    if (info.hSubMenu) {
      lines.push_back(indent + text + L" {");
      Describe(info.hSubMenu, indent + L"  ", lines);
      lines.push_back(indent + L"}");
    } else if (info.fType & MFT_SEPARATOR) {
      lines.push_back(indent + L"-");
    } else {
      lines.push_back(indent + text + L" " + std::to_wstring(info.wID) + ((info.fState & MFS_GRAYED) ? L" grey" : L""));
    }
  }
}

std::vector<std::wstring> Describe(HMENU menu) {
  std::vector<std::wstring> lines;
  Describe(menu, L"", lines);
  return lines;
}

std::wstring Item(TextId row, UINT command) { return L"  " + Text(row) + L" " + std::to_wstring(command); }

std::vector<std::wstring> ExpectedMenuBar(bool signingEnabled) {
  std::vector<std::wstring> lines = {
      Text(TextId::ID_FILE) + L" {",
      Item(TextId::IDM_NEW, CMD_NEW),
      Item(TextId::IDM_OPEN, CMD_OPEN),
      L"  -",
      Item(TextId::ID_TABMENU_CLOSEA, CMD_CLOSE),
      Item(TextId::ID_TABMENU_CLOSEALLBUTTHIS, CMD_CLOSE_OTHER_PAGES),
      Item(TextId::IDM_FILE_REVERT, CMD_REVERT),
      L"  -",
      Item(TextId::IDM_SAVE, CMD_SAVE),
      Item(TextId::IDM_SAVEAS, CMD_SAVE_AS),
      Item(TextId::IDM_SAVEALL, CMD_SAVE_ALL),
      L"  -",
      Item(TextId::ID_FILE_EXIT, CMD_EXIT),
      L"}",
      Text(TextId::ID_EDIT) + L" {",
      Item(TextId::IDM_EDIT_UNDO, CMD_UNDO),
      Item(TextId::IDM_EDIT_REDO, CMD_REDO),
      L"  -",
      Item(TextId::IDM_EDIT_CUT, CMD_CUT),
      Item(TextId::IDM_EDIT_COPY, CMD_COPY),
      Item(TextId::IDM_EDIT_PASTE, CMD_PASTE),
      Item(TextId::IDM_EDIT_DELETE, CMD_DELETE),
      Item(TextId::IDM_EDIT_SELECTALL, CMD_SELECT_ALL),
      L"  -",
      Item(TextId::IDM_EDIT_FIND, CMD_FIND),
      Item(TextId::IDM_FIND_NEXT, CMD_FIND_NEXT),
      Item(TextId::IDM_FIND_PREV, CMD_FIND_PREVIOUS),
      Item(TextId::IDM_EDIT_REPLACE, CMD_REPLACE),
      Item(TextId::IDM_EDIT_GOTO, CMD_GOTO_LINE),
      L"  -",
      Item(TextId::IDM_EDIT_BLOCK, CMD_BLOCK_COMMENT),
      Item(TextId::IDM_EDIT_INSERTFUNCTION, CMD_INSERT_FUNCTION),
      L"}",
      Text(TextId::ID_DEBUG) + L" {",
      Item(TextId::IDM_DEBUG_RELOADSCRIPT, CMD_RELOAD_SCRIPT),
      L"}",
      Text(TextId::ID_TOOLS) + L" {",
      Item(TextId::IDM_TOOLS_ENCRYPTSCRIPT, CMD_ENCRYPT),
  };
  if (signingEnabled) lines.push_back(Item(TextId::IDM_TOOLS_SIGNSCRIPT, CMD_SIGN));
  for (const std::wstring& line : std::vector<std::wstring>{
           L"  -",
           Item(TextId::ID_TOOLS_OPTIONS, CMD_OPTIONS),
           std::wstring(L"}"),
           Text(TextId::ID_WINDOW) + L" {",
           std::wstring(L"}"),
           Text(TextId::ID_HELP) + L" {",
           Item(TextId::ID_HELP_SEARCH, CMD_HELP_SEARCH),
           Item(TextId::ID_HELP_CONTENTS, CMD_HELP_CONTENTS),
           Item(TextId::ID_HELP_INDEX_LOCAL, CMD_HELP_INDEX),
           std::wstring(L"  -"),
           Item(TextId::ID_HELP_ABOUTVELMORASCRIPTEDITOR, CMD_ABOUT),
           std::wstring(L"}"),
       })
    lines.push_back(line);
  return lines;
}

class LocalisedMenuTest : public ::testing::Test {
 protected:
  void TearDown() override { RestoreDefaultTexts(); }

  // The menu bar built from menu resource 101.
  UniqueMenu BuildMenuBar(bool signingEnabled) {
    UniqueMenu source(::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAIN_MENU)));
    EXPECT_TRUE(source);
    UniqueMenu bar(::CreateMenu());
    BuildLocalisedMenu(bar.get(), source.get(), signingEnabled);
    return bar;
  }
};

TEST_F(LocalisedMenuTest, ResourceHoldsTheStructureOfThePart) {
  UniqueMenu source(::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAIN_MENU)));
  ASSERT_TRUE(source);
  std::vector<std::wstring> lines = Describe(source.get());
  std::vector<std::wstring> structure;
  for (const std::wstring& line : lines) {
    // Keep the popup placeholders, the separators and the commands.
    if (line.ends_with(L"{") || line.ends_with(L"}") || line.ends_with(L"-")) {
      structure.push_back(line);
    } else {
      structure.push_back(line.substr(0, line.find_first_not_of(L' ')) + line.substr(line.rfind(L' ') + 1));
    }
  }
  const std::vector<std::wstring> expected = {
      L"xFile {", L"  40005",  L"  40006", L"  -",     L"  40018", L"  40230", L"  40208", L"  -",       L"  40014",
      L"  40015", L"  40017",  L"  -",     L"  40004", L"}",       L"xEdit {", L"  40034", L"  40035",   L"  -",
      L"  40036", L"  40037",  L"  40038", L"  40039", L"  40040", L"  -",     L"  40045", L"  40054",   L"  40055",
      L"  40203", L"  40063",  L"  -",     L"  40066", L"  40076", L"}",       L"40059",   L"xDebug {",  L"  40052",
      L"}",       L"xTools {", L"  40078", L"  40227", L"  -",     L"  40200", L"}",       L"xWindow {", L"  -",
      L"}",       L"xHelp {",  L"  40199", L"  40198", L"  40197", L"  -",     L"  40043", L"}",
  };
  EXPECT_EQ(structure, expected);
  // Every text of the resource is a placeholder.
  for (const std::wstring& line : lines) {
    std::wstring trimmed = line.substr(line.find_first_not_of(L' '));
    if (trimmed != L"-" && trimmed != L"}") EXPECT_EQ(trimmed.front(), L'x') << AnsiFromWide(line);
  }
}

TEST_F(LocalisedMenuTest, MenuBarWithoutSigning) {
  UniqueMenu bar = BuildMenuBar(false);
  EXPECT_EQ(Describe(bar.get()), ExpectedMenuBar(false));
  std::vector<std::wstring> lines = Describe(bar.get());
  // The texts of the rows, with their TABs, not the placeholders.
  EXPECT_NE(std::find(lines.begin(), lines.end(), L"  &Insert Functions\tF2 40076"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), L"  &Block Comment or Uncomment\tCtrl+Q 40066"), lines.end());
}

TEST_F(LocalisedMenuTest, MenuBarWithSigning) {
  UniqueMenu bar = BuildMenuBar(true);
  EXPECT_EQ(Describe(bar.get()), ExpectedMenuBar(true));
  HMENU tools = ::GetSubMenu(bar.get(), 3);
  ASSERT_TRUE(tools);
  ASSERT_EQ(::GetMenuItemCount(tools), 4);
  EXPECT_EQ(::GetMenuItemID(tools, 0), static_cast<UINT>(CMD_ENCRYPT));
  EXPECT_EQ(::GetMenuItemID(tools, 1), static_cast<UINT>(CMD_SIGN));
  EXPECT_EQ(::GetMenuItemID(tools, 3), static_cast<UINT>(CMD_OPTIONS));
}

TEST_F(LocalisedMenuTest, NoViewMenuAndAnEmptyWindowMenuAtPositionFour) {
  UniqueMenu bar = BuildMenuBar(false);
  ASSERT_EQ(::GetMenuItemCount(bar.get()), 6);
  const TextId tops[] = {TextId::ID_FILE,  TextId::ID_EDIT,   TextId::ID_DEBUG,
                         TextId::ID_TOOLS, TextId::ID_WINDOW, TextId::ID_HELP};
  for (int position = 0; position < 6; ++position) {
    wchar_t text[64] = {};
    ::GetMenuStringW(bar.get(), position, text, 64, MF_BYPOSITION);
    EXPECT_EQ(text, Text(tops[position]));
    EXPECT_TRUE(::GetSubMenu(bar.get(), position)) << position;
  }
  HMENU window = ::GetSubMenu(bar.get(), 4);
  ASSERT_TRUE(window);
  EXPECT_EQ(::GetMenuItemCount(window), 0);
  EXPECT_EQ(::GetMenuState(bar.get(), CMD_VIEW, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(LocalisedMenuTest, LoadedTextsNameTheMenus) {
  SetLoadedText(static_cast<int>(TextId::ID_FILE), L"&Datei");
  SetLoadedText(static_cast<int>(TextId::IDM_NEW), L"&Neu\tStrg+N");
  UniqueMenu bar = BuildMenuBar(false);
  std::vector<std::wstring> lines = Describe(bar.get());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], L"&Datei {");
  EXPECT_EQ(lines[1], L"  &Neu\tStrg+N 40005");
  EXPECT_EQ(lines, ExpectedMenuBar(false));
}

// A source menu made in the test, for the cases the resource does not hold.
TEST_F(LocalisedMenuTest, PopupDifferingInCaseIsLeftOutWithItsItems) {
  UniqueMenu source(::CreateMenu());
  HMENU wrongCase = ::CreatePopupMenu();
  ::AppendMenuW(wrongCase, MF_STRING, CMD_NEW, L"x&New");
  ::AppendMenuW(source.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(wrongCase), L"xfile");
  HMENU edit = ::CreatePopupMenu();
  ::AppendMenuW(edit, MF_STRING, CMD_UNDO, L"x&Undo");
  ::AppendMenuW(source.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(edit), L"xEdit");
  HMENU other = ::CreatePopupMenu();
  ::AppendMenuW(other, MF_STRING, CMD_OPEN, L"x&Open");
  ::AppendMenuW(source.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(other), L"xOther");

  UniqueMenu bar(::CreateMenu());
  BuildLocalisedMenu(bar.get(), source.get(), false);
  EXPECT_EQ(Describe(bar.get()), (std::vector<std::wstring>{L"&Edit {", L"  &Undo\tCtrl+Z 40034", L"}"}));
  EXPECT_EQ(::GetMenuState(bar.get(), CMD_NEW, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(::GetMenuState(bar.get(), CMD_OPEN, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(LocalisedMenuTest, SeparatorsAreNeitherLeadingNorDoubled) {
  UniqueMenu source(::CreatePopupMenu());
  ::AppendMenuW(source.get(), MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(source.get(), MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(source.get(), MF_STRING, 40999, L"xUnknown");  // left out, still nothing placed
  ::AppendMenuW(source.get(), MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(source.get(), MF_STRING, CMD_CUT, L"xCut");
  ::AppendMenuW(source.get(), MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(source.get(), MF_STRING, CMD_SIGN, L"xSign");  // left out without signing
  ::AppendMenuW(source.get(), MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(source.get(), MF_STRING | MF_GRAYED, CMD_COPY, L"xCopy");
  ::AppendMenuW(source.get(), MF_SEPARATOR, 0, nullptr);  // a trailing separator stays

  UniqueMenu destination(::CreatePopupMenu());
  BuildLocalisedMenu(destination.get(), source.get(), false);
  EXPECT_EQ(Describe(destination.get()),
            (std::vector<std::wstring>{L"Cu&t\tCtrl+X 40036", L"-", L"&Copy\tCtrl+C 40037 grey", L"-"}));
}

TEST_F(LocalisedMenuTest, EmptySourceGivesEmptyMenu) {
  UniqueMenu source(::CreatePopupMenu());
  UniqueMenu destination(::CreatePopupMenu());
  BuildLocalisedMenu(destination.get(), source.get(), true);
  EXPECT_EQ(::GetMenuItemCount(destination.get()), 0);
}

}  // namespace
