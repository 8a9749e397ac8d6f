#include "config/text_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class TextTableTest : public ::testing::Test {
 protected:
  void TearDown() override { RestoreDefaultTexts(); }
};

TEST_F(TextTableTest, HasOneHundredFifteenRowsWithDistinctKeys) {
  std::set<std::wstring> keys;
  for (const TextEntry& entry : TextTable()) {
    ASSERT_NE(entry.key, nullptr);
    keys.insert(entry.key);
    EXPECT_FALSE(entry.builtInText) << entry.key;
  }
  EXPECT_EQ(TextTable().size(), 115u);
  EXPECT_EQ(keys.size(), 115u);
}

struct RowCase {
  int row;
  TextId id;
  const wchar_t* key;
  const wchar_t* text;
};

// Rows other code names by number, and the rows whose texts hold a TAB. The
// menu texts give every item a mnemonic of its own and show the key that
// really runs it (Revert shows none: Ctrl+R calls the test client's
// function; Help's Index shows F1, the others no key). The dialogs' and the
// editor context menu's texts give every control and item one mnemonic of its
// own too: "Match cas&e" leaves C to Cancel and Close.
const RowCase kRows[] = {
    {0, TextId::APP_NAME, L"APP_NAME", L"Velmora Script Editor"},
    {2, TextId::IDS_FIND_NOTFOUND, L"IDS_FIND_NOTFOUND", L"Cannot find '%s'"},
    {3, TextId::ID_FILE, L"ID_FILE", L"&File"},
    {4, TextId::IDM_NEW, L"IDM_NEW", L"&New\tCtrl+N"},
    {9, TextId::IDM_SAVEALL, L"IDM_SAVEALL", L"Save A&ll\tCtrl+Shift+S"},
    {11, TextId::IDM_FILE_REVERT, L"IDM_FILE_REVERT", L"&Revert"},
    {22, TextId::IDM_FIND_PREV, L"IDM_FIND_PREV", L"Find Pre&vious\tShift+F3"},
    {25, TextId::IDM_EDIT_BLOCK, L"IDM_EDIT_BLOCK", L"&Block Comment or Uncomment\tCtrl+Q"},
    {26, TextId::IDM_EDIT_INSERTFUNCTION, L"IDM_EDIT_INSERTFUNCTION", L"&Insert Functions\tF2"},
    {28, TextId::IDM_TOOLS_SIGNSCRIPT, L"IDM_TOOLS_SIGNSCRIPT", L"&Sign Script..."},
    {36, TextId::ID_HELP_SEARCH, L"ID_HELP_SEARCH", L"&Search"},
    {38, TextId::ID_HELP_INDEX_LOCAL, L"ID_HELP_INDEX_LOCAL", L"&Index\tF1"},
    {6, TextId::ID_TABMENU_CLOSEA, L"ID_TABMENU_CLOSEA", L"&Close\tCtrl+F4"},
    {39, TextId::ID_HELP_ABOUTVELMORASCRIPTEDITOR, L"ID_HELP_ABOUTVELMORASCRIPTEDITOR",
     L"&About Velmora Script Editor"},
    {47, TextId::ID_SCIMENU_OPEN, L"ID_SCIMENU_OPEN", L"&Open Document '%S'"},
    {55, TextId::IDS_LINE_NUMBER, L"IDS_LINE_NUMBER", L"&Line number (1 - %d):"},
    {72, TextId::TINTREL_COLOURS, L"TINTREL_COLOURS", L""},
    {89, TextId::TINTREL_COLOURS_CUSTOM, L"TINTREL_COLOURS_CUSTOM", L"Custom..."},
    {97, TextId::IDS_GOTO_WINDOW_TITLE, L"IDS_GOTO_WINDOW_TITLE", L"Goto"},
    {103, TextId::IDS_FIND_MATCHCASE, L"IDS_FIND_MATCHCASE", L"Match cas&e"},
    {108, TextId::IDS_REPLACE_OK, L"IDS_REPLACE_OK", L"&Find Next"},
    {114, TextId::IDS_REPLACE_SELECTION_EMPTY, L"IDS_REPLACE_SELECTION_EMPTY", L"Selection is Empty."},
};

TEST_F(TextTableTest, RowsHaveTheirNumbersKeysAndBuiltInTexts) {
  for (const RowCase& c : kRows) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(static_cast<int>(c.id), c.row);
    EXPECT_STREQ(TextTable()[c.row].key, c.key);
    EXPECT_EQ(Text(c.id), c.text);
  }
}

TEST_F(TextTableTest, MenuTextsHoldARealTabCharacter) {
  EXPECT_EQ(Text(TextId::IDM_NEW).find(L'\t'), 4u);
  EXPECT_EQ(Text(TextId::IDM_SAVEALL).find(L'\t'), 9u);
  EXPECT_EQ(Text(TextId::IDM_NEW).find(L'\\'), std::wstring::npos);
}

TEST_F(TextTableTest, LoadedTextKeepsTheBuiltInOneToPutBack) {
  SetLoadedText(3, L"&Datei");
  EXPECT_EQ(Text(TextId::ID_FILE), L"&Datei");
  ASSERT_TRUE(TextTable()[3].builtInText);
  EXPECT_EQ(*TextTable()[3].builtInText, L"&File");

  // A second loaded text replaces the first and keeps the built-in one.
  SetLoadedText(3, L"&Fichier");
  EXPECT_EQ(Text(TextId::ID_FILE), L"&Fichier");
  EXPECT_EQ(*TextTable()[3].builtInText, L"&File");

  RestoreDefaultText(3);
  EXPECT_EQ(Text(TextId::ID_FILE), L"&File");
  EXPECT_FALSE(TextTable()[3].builtInText);
  RestoreDefaultText(3);  // nothing loaded: no change
  EXPECT_EQ(Text(TextId::ID_FILE), L"&File");
}

TEST_F(TextTableTest, RestoreDefaultTextsPutsEveryRowBack) {
  SetLoadedText(0, L"Editor");
  SetLoadedText(72, L"now shown");
  SetLoadedText(114, L"");
  RestoreDefaultTexts();
  EXPECT_EQ(Text(TextId::APP_NAME), L"Velmora Script Editor");
  EXPECT_EQ(Text(TextId::TINTREL_COLOURS), L"");
  EXPECT_EQ(Text(TextId::IDS_REPLACE_SELECTION_EMPTY), L"Selection is Empty.");
  for (const TextEntry& entry : TextTable()) EXPECT_FALSE(entry.builtInText) << entry.key;
}

}  // namespace
