#include "config/text_table.h"

#include <gtest/gtest.h>

#include <iterator>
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
  const wchar_t* text;  // the built-in English text
};

// Every row, with its number, key and built-in text. \t is the TAB that
// separates a menu label from its shortcut text.
const RowCase kRows[] = {
    {0, TextId::APP_NAME, L"APP_NAME", L"Velmora Script Editor"},
    {1, TextId::IDS_APPDESCRIPTION, L"IDS_APPDESCRIPTION", L"Velmora Script"},
    {2, TextId::IDS_FIND_NOTFOUND, L"IDS_FIND_NOTFOUND", L"Cannot find '%s'"},
    {3, TextId::ID_FILE, L"ID_FILE", L"&File"},
    {4, TextId::IDM_NEW, L"IDM_NEW", L"&New\tCtrl+N"},
    {5, TextId::IDM_OPEN, L"IDM_OPEN", L"&Open\tCtrl+O"},
    {6, TextId::ID_TABMENU_CLOSEA, L"ID_TABMENU_CLOSEA", L"&Close"},
    {7, TextId::IDM_SAVE, L"IDM_SAVE", L"&Save\tCtrl+S"},
    {8, TextId::IDM_SAVEAS, L"IDM_SAVEAS", L"Save &As..."},
    {9, TextId::IDM_SAVEALL, L"IDM_SAVEALL", L"Save A&ll\t"},
    {10, TextId::ID_FILE_EXIT, L"ID_FILE_EXIT", L"E&xit"},
    {11, TextId::IDM_FILE_REVERT, L"IDM_FILE_REVERT", L"&Revert\tCtrl+R"},
    {12, TextId::ID_EDIT, L"ID_EDIT", L"&Edit"},
    {13, TextId::IDM_EDIT_UNDO, L"IDM_EDIT_UNDO", L"&Undo\tCtrl+Z"},
    {14, TextId::IDM_EDIT_REDO, L"IDM_EDIT_REDO", L"&Redo\tCtrl+Y"},
    {15, TextId::IDM_EDIT_CUT, L"IDM_EDIT_CUT", L"Cu&t\tCtrl+X"},
    {16, TextId::IDM_EDIT_COPY, L"IDM_EDIT_COPY", L"&Copy\tCtrl+C"},
    {17, TextId::IDM_EDIT_PASTE, L"IDM_EDIT_PASTE", L"&Paste\tCtrl+V"},
    {18, TextId::IDM_EDIT_DELETE, L"IDM_EDIT_DELETE", L"&Delete\tDel"},
    {19, TextId::IDM_EDIT_SELECTALL, L"IDM_EDIT_SELECTALL", L"Select A&ll\tCtrl+A"},
    {20, TextId::IDM_EDIT_FIND, L"IDM_EDIT_FIND", L"&Find\tCtrl+F"},
    {21, TextId::IDM_FIND_NEXT, L"IDM_FIND_NEXT", L"Find Next\tF3"},
    {22, TextId::IDM_FIND_PREV, L"IDM_FIND_PREV", L"Find Previous\tShift+F3"},
    {23, TextId::IDM_EDIT_REPLACE, L"IDM_EDIT_REPLACE", L"Replace\tCtrl+H"},
    {24, TextId::IDM_EDIT_GOTO, L"IDM_EDIT_GOTO", L"Go To...\tCtrl+G"},
    {25, TextId::IDM_EDIT_BLOCK, L"IDM_EDIT_BLOCK", L"Block Comment or Uncomment\tCtrl+Q"},
    {26, TextId::IDM_EDIT_INSERTFUNCTION, L"IDM_EDIT_INSERTFUNCTION", L"Insert Functions\tF2"},
    {27, TextId::IDM_TOOLS_ENCRYPTSCRIPT, L"IDM_TOOLS_ENCRYPTSCRIPT", L"Encrypt Script\tCtrl+E"},
    {28, TextId::IDM_TOOLS_SIGNSCRIPT, L"IDM_TOOLS_SIGNSCRIPT", L"Sign Script"},
    {29, TextId::ID_TOOLS_OPTIONS, L"ID_TOOLS_OPTIONS", L"&Options..."},
    {30, TextId::ID_VIEW, L"ID_VIEW", L"&View"},
    {31, TextId::ID_DEBUG, L"ID_DEBUG", L"&Debug"},
    {32, TextId::IDM_DEBUG_RELOADSCRIPT, L"IDM_DEBUG_RELOADSCRIPT", L"Reload Script\tF5"},
    {33, TextId::ID_TOOLS, L"ID_TOOLS", L"&Tools"},
    {34, TextId::ID_WINDOW, L"ID_WINDOW", L"&Window"},
    {35, TextId::ID_HELP, L"ID_HELP", L"&Help"},
    {36, TextId::ID_HELP_SEARCH, L"ID_HELP_SEARCH", L"&Search\tCtrl+Alt+F3"},
    {37, TextId::ID_HELP_CONTENTS, L"ID_HELP_CONTENTS", L"&Contents\tCtrl+Alt+F1"},
    {38, TextId::ID_HELP_INDEX_LOCAL, L"ID_HELP_INDEX_LOCAL", L"&Index\tCtrl+Alt+F2"},
    {39, TextId::ID_HELP_ABOUTVELMORASCRIPTEDITOR, L"ID_HELP_ABOUTVELMORASCRIPTEDITOR",
     L"&About Velmora Script Editor"},
    {40, TextId::IDM_OUTPUT_CLEARALL, L"IDM_OUTPUT_CLEARALL", L"Clear All"},
    {41, TextId::IDM_OUTPUT_PAUSE, L"IDM_OUTPUT_PAUSE", L"Pause"},
    {42, TextId::IDM_OUTPUT_RESUME, L"IDM_OUTPUT_RESUME", L"Resume"},
    {43, TextId::IDM_OUTPUT_COPY, L"IDM_OUTPUT_COPY", L"&Copy"},
    {44, TextId::ID_TABMENU_SAVE, L"ID_TABMENU_SAVE", L"Save %s"},
    {45, TextId::ID_TABMENU_CLOSE, L"ID_TABMENU_CLOSE", L"Close"},
    {46, TextId::ID_TABMENU_CLOSEALLBUTTHIS, L"ID_TABMENU_CLOSEALLBUTTHIS", L"Close All But This"},
    {47, TextId::ID_SCIMENU_OPEN, L"ID_SCIMENU_OPEN", L"Open Document '%S'"},
    {48, TextId::IDS_SCRIPT_ENGINE_LOADED, L"IDS_SCRIPT_ENGINE_LOADED", L"Script engine loaded %s."},
    {49, TextId::IDS_SCRIPT_ENGINE_RELOADED_TEST, L"IDS_SCRIPT_ENGINE_RELOADED_TEST", L"Reloaded %s in Test Client."},
    {50, TextId::IDS_SCRIPT_ENGINE_REMOVED_TEST, L"IDS_SCRIPT_ENGINE_REMOVED_TEST", L"Removed %s in Test Client."},
    {51, TextId::IDS_SAVE_CHANGES_TO, L"IDS_SAVE_CHANGES_TO", L"Save changes to %s?"},
    {52, TextId::IDS_OPEN_FILE, L"IDS_OPEN_FILE", L"Open File"},
    {53, TextId::IDS_SAVE_FILE, L"IDS_SAVE_FILE", L"Save As"},
    {54, TextId::IDS_SAVE_FILE_ENCRYPTED, L"IDS_SAVE_FILE_ENCRYPTED", L"Save Encrypted As"},
    {55, TextId::IDS_LINE_NUMBER, L"IDS_LINE_NUMBER", L"Line number (1 - %d):"},
    {56, TextId::IDS_UNABLE_TO_OPENFILE, L"IDS_UNABLE_TO_OPENFILE", L"Unable to open file."},
    {57, TextId::IDS_OVERWRITE, L"IDS_OVERWRITE", L"OVR"},
    {58, TextId::IDS_INSERT, L"IDS_INSERT", L"INS"},
    {59, TextId::IDS_OUTPUT_WINDOW, L"IDS_OUTPUT_WINDOW", L"Output"},
    {60, TextId::IDS_INSERT_FUNC_PARAMETER, L"IDS_INSERT_FUNC_PARAMETER", L"Parameter"},
    {61, TextId::IDS_INSERT_FUNC_PARAMDESCRIPTION, L"IDS_INSERT_FUNC_PARAMDESCRIPTION", L"Description"},
    {62, TextId::IDS_INSERT_FUNC_PARAMVALUE, L"IDS_INSERT_FUNC_PARAMVALUE", L"Value"},
    {63, TextId::IDS_FILE_CHANGED_ENCRYPT, L"IDS_FILE_CHANGED_ENCRYPT",
     L"This file has changed since it was last saved, please save the file before encrypting."},
    {64, TextId::IDS_FILE_NOTSAVED_ENCRYPT, L"IDS_FILE_NOTSAVED_ENCRYPT",
     L"This file has not been saved, please save the file before encrypting."},
    {65, TextId::IDS_ENCRYPT_OK, L"IDS_ENCRYPT_OK", L"File was successfully encrypted."},
    {66, TextId::IDS_ENCRYPT_OPEN_FAILED, L"IDS_ENCRYPT_OPEN_FAILED", L"File encryption failed to open file."},
    {67, TextId::IDS_ENCRYPT_READ_FAILED, L"IDS_ENCRYPT_READ_FAILED", L"File encryption failed to read file."},
    {68, TextId::IDS_ENCRYPT_ALREADY_ENCRYPTED, L"IDS_ENCRYPT_ALREADY_ENCRYPTED",
     L"File encryption failed, file already encrypted."},
    {69, TextId::IDS_ENCRYPT_WRITE_FAILED, L"IDS_ENCRYPT_WRITE_FAILED", L"File encryption failed to write file."},
    {70, TextId::IDS_ENCRYPTED_FILE, L"IDS_ENCRYPTED_FILE", L"File is encrypted and can not be opened."},
    {71, TextId::IDS_FILE_NOT_FOUND, L"IDS_FILE_NOT_FOUND", L"Could not open file %s."},
    {72, TextId::TINTREL_COLOURS, L"TINTREL_COLOURS", L""},
    {73, TextId::TINTREL_COLOURS_BLACK, L"TINTREL_COLOURS_BLACK", L"Black"},
    {74, TextId::TINTREL_COLOURS_NAVY, L"TINTREL_COLOURS_NAVY", L"Navy"},
    {75, TextId::TINTREL_COLOURS_GREEN, L"TINTREL_COLOURS_GREEN", L"Green"},
    {76, TextId::TINTREL_COLOURS_TEAL, L"TINTREL_COLOURS_TEAL", L"Teal"},
    {77, TextId::TINTREL_COLOURS_RED, L"TINTREL_COLOURS_RED", L"Red"},
    {78, TextId::TINTREL_COLOURS_PURPLE, L"TINTREL_COLOURS_PURPLE", L"Purple"},
    {79, TextId::TINTREL_COLOURS_GOLD, L"TINTREL_COLOURS_GOLD", L"Gold"},
    {80, TextId::TINTREL_COLOURS_SILVER, L"TINTREL_COLOURS_SILVER", L"Silver"},
    {81, TextId::TINTREL_COLOURS_GREY, L"TINTREL_COLOURS_GREY", L"Grey"},
    {82, TextId::TINTREL_COLOURS_BLUE, L"TINTREL_COLOURS_BLUE", L"Blue"},
    {83, TextId::TINTREL_COLOURS_LIME, L"TINTREL_COLOURS_LIME", L"Lime"},
    {84, TextId::TINTREL_COLOURS_CYAN, L"TINTREL_COLOURS_CYAN", L"Cyan"},
    {85, TextId::TINTREL_COLOURS_BRIGHTRED, L"TINTREL_COLOURS_BRIGHTRED", L"Bright Red"},
    {86, TextId::TINTREL_COLOURS_MAGENTA, L"TINTREL_COLOURS_MAGENTA", L"Magenta"},
    {87, TextId::TINTREL_COLOURS_YELLOW, L"TINTREL_COLOURS_YELLOW", L"Yellow"},
    {88, TextId::TINTREL_COLOURS_WHITE, L"TINTREL_COLOURS_WHITE", L"White"},
    {89, TextId::TINTREL_COLOURS_CUSTOM, L"TINTREL_COLOURS_CUSTOM", L"Custom..."},
    {90, TextId::IDC_RESTORE_DEFAULTS, L"IDC_RESTORE_DEFAULTS", L"Restore Defaults"},
    {91, TextId::IDS_FILE_REVERT, L"IDS_FILE_REVERT", L"Current changes will be lost. Do you wish to continue?"},
    {92, TextId::IDS_INSERT_WINDOW_TITLE, L"IDS_INSERT_WINDOW_TITLE", L"Insert Function"},
    {93, TextId::IDS_FIND_WINDOW_TITLE, L"IDS_FIND_WINDOW_TITLE", L"Find"},
    {94, TextId::IDS_REPLACE_WINDOW_TITLE, L"IDS_REPLACE_WINDOW_TITLE", L"Replace"},
    {95, TextId::IDS_ABOUT_WINDOW_TITLE, L"IDS_ABOUT_WINDOW_TITLE", L"About"},
    {96, TextId::IDS_OPTIONS_WINDOW_TITLE, L"IDS_OPTIONS_WINDOW_TITLE", L"Options"},
    {97, TextId::IDS_GOTO_WINDOW_TITLE, L"IDS_GOTO_WINDOW_TITLE", L"Goto"},
    {98, TextId::IDS_OK, L"IDS_OK", L"&OK"},
    {99, TextId::IDS_CANCEL, L"IDS_CANCEL", L"&Cancel"},
    {100, TextId::IDS_FIND_OK, L"IDS_FIND_OK", L"&Find Next"},
    {101, TextId::IDS_FIND_FINDWHAT, L"IDS_FIND_FINDWHAT", L"Fi&nd what:"},
    {102, TextId::IDS_FIND_WHOLEWORD, L"IDS_FIND_WHOLEWORD", L"Match &whole word only"},
    {103, TextId::IDS_FIND_MATCHCASE, L"IDS_FIND_MATCHCASE", L"Match &case"},
    {104, TextId::IDS_FIND_WRAP, L"IDS_FIND_WRAP", L"Wrap ar&ound"},
    {105, TextId::IDS_FIND_DIRECTION, L"IDS_FIND_DIRECTION", L"Direction"},
    {106, TextId::IDS_FIND_UP, L"IDS_FIND_UP", L"&Up"},
    {107, TextId::IDS_FIND_DOWN, L"IDS_FIND_DOWN", L"&Down"},
    {108, TextId::IDS_REPLACE_OK, L"IDS_REPLACE_OK", L"&Find Next"},
    {109, TextId::IDS_REPLACE_CANCEL, L"IDS_REPLACE_CANCEL", L"&Close"},
    {110, TextId::IDS_REPLACE_ALL, L"IDS_REPLACE_ALL", L"Replace &All"},
    {111, TextId::IDS_REPLACE_REPLACEWITH, L"IDS_REPLACE_REPLACEWITH", L"Re&place with:"},
    {112, TextId::IDS_REPLACE_REPLACE, L"IDS_REPLACE_REPLACE", L"&Replace"},
    {113, TextId::IDS_REPLACE_SELECTION, L"IDS_REPLACE_SELECTION", L"Replace in &Selection"},
    {114, TextId::IDS_REPLACE_SELECTION_EMPTY, L"IDS_REPLACE_SELECTION_EMPTY", L"Selection is Empty."},
};

struct ChosenText {
  TextId id;
  const wchar_t* text;
};

// The menu texts whose built-in texts differ from the English texts above:
// every menu item gets a mnemonic of its own and shows the key that really
// runs it (Revert shows none: Ctrl+R calls the test client's function; Help's
// Index shows F1, the others no key; Close shows Ctrl+F4, Save All
// Ctrl+Shift+S), and Sign Script opens a dialog. The dialogs' and the editor
// context menu's texts give every control and item one mnemonic of its own
// too: "Match cas&e" leaves C to Cancel and Close.
const ChosenText kChosenTexts[] = {
    {TextId::ID_TABMENU_CLOSEA, L"&Close\tCtrl+F4"},
    {TextId::IDM_SAVEALL, L"Save A&ll\tCtrl+Shift+S"},
    {TextId::IDM_FILE_REVERT, L"&Revert"},
    {TextId::IDM_FIND_NEXT, L"Find &Next\tF3"},
    {TextId::IDM_FIND_PREV, L"Find Pre&vious\tShift+F3"},
    {TextId::IDM_EDIT_REPLACE, L"R&eplace\tCtrl+H"},
    {TextId::IDM_EDIT_GOTO, L"&Go To...\tCtrl+G"},
    {TextId::IDM_EDIT_BLOCK, L"&Block Comment or Uncomment\tCtrl+Q"},
    {TextId::IDM_EDIT_INSERTFUNCTION, L"&Insert Functions\tF2"},
    {TextId::IDM_TOOLS_ENCRYPTSCRIPT, L"&Encrypt Script\tCtrl+E"},
    {TextId::IDM_TOOLS_SIGNSCRIPT, L"&Sign Script..."},
    {TextId::IDM_DEBUG_RELOADSCRIPT, L"&Reload Script\tF5"},
    {TextId::ID_HELP_SEARCH, L"&Search"},
    {TextId::ID_HELP_CONTENTS, L"&Contents"},
    {TextId::ID_HELP_INDEX_LOCAL, L"&Index\tF1"},
    {TextId::IDM_OUTPUT_CLEARALL, L"C&lear All"},
    {TextId::IDM_OUTPUT_PAUSE, L"&Pause"},
    {TextId::IDM_OUTPUT_RESUME, L"&Resume"},
    {TextId::ID_TABMENU_SAVE, L"&Save %s"},
    {TextId::ID_TABMENU_CLOSE, L"&Close"},
    {TextId::ID_TABMENU_CLOSEALLBUTTHIS, L"Close All &But This"},
    {TextId::ID_SCIMENU_OPEN, L"&Open Document '%S'"},
    {TextId::IDS_LINE_NUMBER, L"&Line number (1 - %d):"},
    {TextId::IDS_FIND_MATCHCASE, L"Match cas&e"},
    {TextId::IDC_RESTORE_DEFAULTS, L"&Restore Defaults"},
};

std::wstring ExpectedText(const RowCase& c) {
  for (const ChosenText& chosen : kChosenTexts) {
    if (chosen.id == c.id) return chosen.text;
  }
  return c.text;
}

TEST_F(TextTableTest, RowsHaveTheirNumbersKeysAndBuiltInTexts) {
  ASSERT_EQ(std::size(kRows), 115u);
  for (const RowCase& c : kRows) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(static_cast<int>(c.id), c.row);
    EXPECT_STREQ(TextTable()[c.row].key, c.key);
    EXPECT_EQ(Text(c.id), ExpectedText(c));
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
