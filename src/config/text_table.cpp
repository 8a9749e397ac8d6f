#include "config/text_table.h"

#include <utility>

namespace {

struct BuiltInText {
  const wchar_t* key;
  const wchar_t* text;
};

// Keys and built-in texts, in row order. A TAB separates a menu label from
// its shortcut text.
constexpr BuiltInText kBuiltInTexts[kTextCount] = {
    {L"APP_NAME", L"Velmora Script Editor"},
    {L"IDS_APPDESCRIPTION", L"Velmora Script"},
    {L"IDS_FIND_NOTFOUND", L"Cannot find '%s'"},
    {L"ID_FILE", L"&File"},
    {L"IDM_NEW", L"&New\tCtrl+N"},
    {L"IDM_OPEN", L"&Open\tCtrl+O"},
    {L"ID_TABMENU_CLOSEA", L"&Close\tCtrl+F4"},
    {L"IDM_SAVE", L"&Save\tCtrl+S"},
    {L"IDM_SAVEAS", L"Save &As..."},
    {L"IDM_SAVEALL", L"Save A&ll\tCtrl+Shift+S"},
    {L"ID_FILE_EXIT", L"E&xit"},
    {L"IDM_FILE_REVERT", L"&Revert"},
    {L"ID_EDIT", L"&Edit"},
    {L"IDM_EDIT_UNDO", L"&Undo\tCtrl+Z"},
    {L"IDM_EDIT_REDO", L"&Redo\tCtrl+Y"},
    {L"IDM_EDIT_CUT", L"Cu&t\tCtrl+X"},
    {L"IDM_EDIT_COPY", L"&Copy\tCtrl+C"},
    {L"IDM_EDIT_PASTE", L"&Paste\tCtrl+V"},
    {L"IDM_EDIT_DELETE", L"&Delete\tDel"},
    {L"IDM_EDIT_SELECTALL", L"Select A&ll\tCtrl+A"},
    {L"IDM_EDIT_FIND", L"&Find\tCtrl+F"},
    {L"IDM_FIND_NEXT", L"Find &Next\tF3"},
    {L"IDM_FIND_PREV", L"Find Pre&vious\tShift+F3"},
    {L"IDM_EDIT_REPLACE", L"R&eplace\tCtrl+H"},
    {L"IDM_EDIT_GOTO", L"&Go To...\tCtrl+G"},
    {L"IDM_EDIT_BLOCK", L"&Block Comment or Uncomment\tCtrl+Q"},
    {L"IDM_EDIT_INSERTFUNCTION", L"&Insert Functions\tF2"},
    {L"IDM_TOOLS_ENCRYPTSCRIPT", L"&Encrypt Script\tCtrl+E"},
    {L"IDM_TOOLS_SIGNSCRIPT", L"&Sign Script..."},
    {L"ID_TOOLS_OPTIONS", L"&Options..."},
    {L"ID_VIEW", L"&View"},
    {L"ID_DEBUG", L"&Debug"},
    {L"IDM_DEBUG_RELOADSCRIPT", L"&Reload Script\tF5"},
    {L"ID_TOOLS", L"&Tools"},
    {L"ID_WINDOW", L"&Window"},
    {L"ID_HELP", L"&Help"},
    {L"ID_HELP_SEARCH", L"&Search"},
    {L"ID_HELP_CONTENTS", L"&Contents"},
    {L"ID_HELP_INDEX_LOCAL", L"&Index\tF1"},
    {L"ID_HELP_ABOUTVELMORASCRIPTEDITOR", L"&About Velmora Script Editor"},
    {L"IDM_OUTPUT_CLEARALL", L"C&lear All"},
    {L"IDM_OUTPUT_PAUSE", L"&Pause"},
    {L"IDM_OUTPUT_RESUME", L"&Resume"},
    {L"IDM_OUTPUT_COPY", L"&Copy"},
    {L"ID_TABMENU_SAVE", L"&Save %s"},
    {L"ID_TABMENU_CLOSE", L"&Close"},
    {L"ID_TABMENU_CLOSEALLBUTTHIS", L"Close All &But This"},
    {L"ID_SCIMENU_OPEN", L"&Open Document '%S'"},
    {L"IDS_SCRIPT_ENGINE_LOADED", L"Script engine loaded %s."},
    {L"IDS_SCRIPT_ENGINE_RELOADED_TEST", L"Reloaded %s in Test Client."},
    {L"IDS_SCRIPT_ENGINE_REMOVED_TEST", L"Removed %s in Test Client."},
    {L"IDS_SAVE_CHANGES_TO", L"Save changes to %s?"},
    {L"IDS_OPEN_FILE", L"Open File"},
    {L"IDS_SAVE_FILE", L"Save As"},
    {L"IDS_SAVE_FILE_ENCRYPTED", L"Save Encrypted As"},
    {L"IDS_LINE_NUMBER", L"&Line number (1 - %d):"},
    {L"IDS_UNABLE_TO_OPENFILE", L"Unable to open file."},
    {L"IDS_OVERWRITE", L"OVR"},
    {L"IDS_INSERT", L"INS"},
    {L"IDS_OUTPUT_WINDOW", L"Output"},
    {L"IDS_INSERT_FUNC_PARAMETER", L"Parameter"},
    {L"IDS_INSERT_FUNC_PARAMDESCRIPTION", L"Description"},
    {L"IDS_INSERT_FUNC_PARAMVALUE", L"Value"},
    {L"IDS_FILE_CHANGED_ENCRYPT",
     L"This file has changed since it was last saved, please save the file before encrypting."},
    {L"IDS_FILE_NOTSAVED_ENCRYPT", L"This file has not been saved, please save the file before encrypting."},
    {L"IDS_ENCRYPT_OK", L"File was successfully encrypted."},
    {L"IDS_ENCRYPT_OPEN_FAILED", L"File encryption failed to open file."},
    {L"IDS_ENCRYPT_READ_FAILED", L"File encryption failed to read file."},
    {L"IDS_ENCRYPT_ALREADY_ENCRYPTED", L"File encryption failed, file already encrypted."},
    {L"IDS_ENCRYPT_WRITE_FAILED", L"File encryption failed to write file."},
    {L"IDS_ENCRYPTED_FILE", L"File is encrypted and can not be opened."},
    {L"IDS_FILE_NOT_FOUND", L"Could not open file %s."},
    {L"TINTREL_COLOURS", L""},
    {L"TINTREL_COLOURS_BLACK", L"Black"},
    {L"TINTREL_COLOURS_NAVY", L"Navy"},
    {L"TINTREL_COLOURS_GREEN", L"Green"},
    {L"TINTREL_COLOURS_TEAL", L"Teal"},
    {L"TINTREL_COLOURS_RED", L"Red"},
    {L"TINTREL_COLOURS_PURPLE", L"Purple"},
    {L"TINTREL_COLOURS_GOLD", L"Gold"},
    {L"TINTREL_COLOURS_SILVER", L"Silver"},
    {L"TINTREL_COLOURS_GREY", L"Grey"},
    {L"TINTREL_COLOURS_BLUE", L"Blue"},
    {L"TINTREL_COLOURS_LIME", L"Lime"},
    {L"TINTREL_COLOURS_CYAN", L"Cyan"},
    {L"TINTREL_COLOURS_BRIGHTRED", L"Bright Red"},
    {L"TINTREL_COLOURS_MAGENTA", L"Magenta"},
    {L"TINTREL_COLOURS_YELLOW", L"Yellow"},
    {L"TINTREL_COLOURS_WHITE", L"White"},
    {L"TINTREL_COLOURS_CUSTOM", L"Custom..."},
    {L"IDC_RESTORE_DEFAULTS", L"&Restore Defaults"},
    {L"IDS_FILE_REVERT", L"Current changes will be lost. Do you wish to continue?"},
    {L"IDS_INSERT_WINDOW_TITLE", L"Insert Function"},
    {L"IDS_FIND_WINDOW_TITLE", L"Find"},
    {L"IDS_REPLACE_WINDOW_TITLE", L"Replace"},
    {L"IDS_ABOUT_WINDOW_TITLE", L"About"},
    {L"IDS_OPTIONS_WINDOW_TITLE", L"Options"},
    {L"IDS_GOTO_WINDOW_TITLE", L"Goto"},
    {L"IDS_OK", L"&OK"},
    {L"IDS_CANCEL", L"&Cancel"},
    {L"IDS_FIND_OK", L"&Find Next"},
    {L"IDS_FIND_FINDWHAT", L"Fi&nd what:"},
    {L"IDS_FIND_WHOLEWORD", L"Match &whole word only"},
    {L"IDS_FIND_MATCHCASE", L"Match cas&e"},
    {L"IDS_FIND_WRAP", L"Wrap ar&ound"},
    {L"IDS_FIND_DIRECTION", L"Direction"},
    {L"IDS_FIND_UP", L"&Up"},
    {L"IDS_FIND_DOWN", L"&Down"},
    {L"IDS_REPLACE_OK", L"&Find Next"},
    {L"IDS_REPLACE_CANCEL", L"&Close"},
    {L"IDS_REPLACE_ALL", L"Replace &All"},
    {L"IDS_REPLACE_REPLACEWITH", L"Re&place with:"},
    {L"IDS_REPLACE_REPLACE", L"&Replace"},
    {L"IDS_REPLACE_SELECTION", L"Replace in &Selection"},
    {L"IDS_REPLACE_SELECTION_EMPTY", L"Selection is Empty."},
};

std::array<TextEntry, kTextCount> MakeTable() {
  std::array<TextEntry, kTextCount> table;
  for (int row = 0; row < kTextCount; ++row) {
    table[row].key = kBuiltInTexts[row].key;
    table[row].text = kBuiltInTexts[row].text;
  }
  return table;
}

}  // namespace

std::array<TextEntry, kTextCount>& TextTable() {
  static std::array<TextEntry, kTextCount> table = MakeTable();
  return table;
}

const std::wstring& Text(TextId id) { return TextTable()[static_cast<int>(id)].text; }

void SetLoadedText(int row, std::wstring text) {
  TextEntry& entry = TextTable()[row];
  if (!entry.builtInText) entry.builtInText = std::move(entry.text);
  entry.text = std::move(text);
}

void RestoreDefaultText(int row) {
  TextEntry& entry = TextTable()[row];
  if (entry.builtInText) {
    entry.text = std::move(*entry.builtInText);
    entry.builtInText.reset();
  }
}

void RestoreDefaultTexts() {
  for (int row = 0; row < kTextCount; ++row) RestoreDefaultText(row);
}
