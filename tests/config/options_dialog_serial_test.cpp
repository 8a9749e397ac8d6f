// The Options dialog as a user drives it: through the Tools menu's command,
// with real keys and clicks on its list, its in-place editors and its
// drop-downs, and what it leaves in the settings file and on the pages.
#include <windows.h>
#include <commctrl.h>

#include <SciLexer.h>
#include <Scintilla.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/process_state.h"
#include "config/settings_store.h"
#include "documents/document_io.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/accessibility_check.h"
#include "support/colour_dialog_answers.h"
#include "support/dialog_answers.h"
#include "support/dialog_steps.h"
#include "support/editor_messages.h"
#include "support/list_entries.h"
#include "support/main_window_fixture.h"
#include "support/message_pump.h"
#include "support/temp_folder.h"
#include "support/text_lines.h"
#include "support/window_text.h"

namespace {

HWND ListOf(HWND dialog) { return ::GetDlgItem(dialog, IDC_OPTIONS_LIST); }

// The row whose key column reads `key`, or -1.
int RowOf(HWND list, const std::wstring& key) {
  const int rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    if (ListViewCell(list, row, 0) == key) return row;
  }
  return -1;
}

// The in-place editor over a value cell, if one is open.
HWND CellEditor(HWND list) {
  if (HWND edit = ::FindWindowExW(list, nullptr, L"Edit", nullptr)) return edit;
  return ::FindWindowExW(list, nullptr, L"ComboBox", nullptr);
}

std::wstring SelectedItemText(HWND dropDown) {
  const auto selected = ::SendMessageW(dropDown, CB_GETCURSEL, 0, 0);
  if (selected == CB_ERR) return L"(none)";
  wchar_t text[256] = {};
  ::SendMessageW(dropDown, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text));
  return text;
}

// The centre of a row's cell in screen coordinates.
POINT CellPoint(HWND list, int row, int column) {
  RECT cell{};
  cell.top = column;
  cell.left = LVIR_BOUNDS;
  ::SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
  POINT point{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  if (column == 0) {
    // Sub-item 0's bounds are the whole row; its own column ends where the
    // value column starts.
    RECT value{};
    value.top = 1;
    value.left = LVIR_BOUNDS;
    ::SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&value));
    point.x = (cell.left + value.left) / 2;
  }
  ::ClientToScreen(list, &point);
  return point;
}

void SelectRow(HWND list, int row) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
  ::SendMessageW(list, LVM_SETSELECTIONMARK, 0, row);
  ::SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
}

// Selects a row and opens its editor with Enter, as a keyboard user does.
void OpenEditorOf(HWND list, const std::wstring& key) {
  const int row = RowOf(list, key);
  ASSERT_GE(row, 0) << "no row " << std::string(key.begin(), key.end());
  SelectRow(list, row);
  ::SetFocus(list);
  PressKey(VK_RETURN);
}

std::map<std::wstring, std::wstring> FileLines(const std::wstring& path) {
  // Every "key=value" line of the file, whatever the section.
  std::map<std::wstring, std::wstring> lines;
  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  std::wstring text;
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    text.assign(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  } else {
    text.assign(bytes.begin(), bytes.end());
  }
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    const size_t equals = line.find(L'=');
    if (equals != std::wstring::npos) lines[line.substr(0, equals)] = line.substr(equals + 1);
    start = end + 1;
  }
  return lines;
}

class OptionsDialogTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ::ShowWindow(window(), SW_SHOW);
    ::SetForegroundWindow(window());
  }

  // Opens Options from the Tools menu's command and runs the steps inside
  // it; true when the dialog ended with OK.
  bool RunOptions(std::vector<DialogStep> steps) {
    DialogAnswers answers;
    answers.Queue([&](HWND dialog) {
      dialog_ = dialog;
      RunDialogSteps(dialog, std::move(steps));
    });
    SendCommand(CMD_OPTIONS);
    EXPECT_EQ(answers.shown(), std::vector<int>{IDD_OPTIONS});
    return okPressed_;
  }

  DialogStep PressOk() {
    return [this](HWND dialog) {
      okPressed_ = true;
      PressButton(dialog, IDOK);
    };
  }

  std::wstring Stored(const wchar_t* section, const wchar_t* key) { return ReadSetting(section, key); }

  HWND dialog_ = nullptr;
  bool okPressed_ = false;
};

constexpr wchar_t kEditor[] = L"Editor";
constexpr wchar_t kSyntax[] = L"Syntax Highlighting";

TEST_F(OptionsDialogTest, EscapeKeepsTheTypedTextAndEscapeAgainCancels) {
  bool escapeLeftItOpen = false;
  std::wstring cellAfterEscape;
  HWND focusAfterEscape = nullptr;
  HWND list = nullptr;
  RunOptions({
      [](HWND dialog) { OpenEditorOf(ListOf(dialog), L"FontStyle"); },
      [](HWND dialog) {
        HWND editor = CellEditor(ListOf(dialog));
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(::GetFocus(), editor);
        PressKey('X');
      },
      [](HWND) { PressKey(VK_ESCAPE); },
      [&](HWND dialog) {
        escapeLeftItOpen = ::IsWindow(dialog) && CellEditor(ListOf(dialog)) == nullptr;
        cellAfterEscape = ListViewCell(ListOf(dialog), RowOf(ListOf(dialog), L"FontStyle"), 1);
        focusAfterEscape = ::GetFocus();
        list = ListOf(dialog);
        PressKey(VK_ESCAPE);
      },
  });
  EXPECT_TRUE(escapeLeftItOpen);
  EXPECT_EQ(cellAfterEscape, L"x");
  EXPECT_EQ(focusAfterEscape, list);
  EXPECT_FALSE(::IsWindow(dialog_));
  // Cancelled: nothing written.
  EXPECT_EQ(Stored(kEditor, L"FontStyle"), L"Courier New");
}

// The sixteen named colours of the colour drop-down, in its order.
struct TextColour {
  const wchar_t* name;
  COLORREF colour;
};
constexpr TextColour kNamedColoursInOrder[] = {
    {L"Black", RGB(0, 0, 0)},        {L"Navy", RGB(0, 0, 128)},       {L"Green", RGB(0, 128, 0)},
    {L"Teal", RGB(0, 128, 128)},     {L"Red", RGB(128, 0, 0)},        {L"Purple", RGB(128, 0, 128)},
    {L"Gold", RGB(128, 128, 0)},     {L"Silver", RGB(192, 192, 192)}, {L"Grey", RGB(128, 128, 128)},
    {L"Blue", RGB(0, 0, 255)},       {L"Lime", RGB(0, 255, 0)},       {L"Cyan", RGB(0, 255, 255)},
    {L"Bright Red", RGB(255, 0, 0)}, {L"Magenta", RGB(255, 0, 255)},  {L"Yellow", RGB(255, 255, 0)},
    {L"White", RGB(255, 255, 255)},
};

std::wstring NamedColourName(COLORREF colour) {
  for (const TextColour& named : kNamedColoursInOrder) {
    if (named.colour == colour) return named.name;
  }
  return L"Custom...";
}

// The colour under a point of a window's client area, as drawn.
COLORREF PixelAt(HWND window, int x, int y) {
  ::UpdateWindow(window);
  HDC dc = ::GetDC(window);
  const COLORREF colour = ::GetPixel(dc, x, y);
  ::ReleaseDC(window, dc);
  return colour;
}

// The swatch of the selected choice, in the drop-down's own field.
COLORREF SwatchColour(HWND dropDown) {
  RECT client{};
  ::GetClientRect(dropDown, &client);
  return PixelAt(dropDown, 16, (client.top + client.bottom) / 2);
}

struct ColourCase {
  const wchar_t* key;
  const wchar_t* stored;       // nullptr: no value of its own
  const wchar_t* opensOn;      // the choice selected when the drop-down opens
  COLORREF swatch;             // the colour of its swatch
  const wchar_t* writtenBack;  // the cell after the drop-down closes
};

TEST_F(OptionsDialogTest, ColourCellsOpenOnTheirChoiceAndWriteTheirColourBack) {
  WriteSetting(kEditor, L"FontColor Background", std::wstring(L"0,0,255"));
  WriteSetting(kEditor, L"FontColor Foreground", std::nullopt);
  const COLORREF windowText = ::GetSysColor(COLOR_WINDOWTEXT);
  const std::wstring windowTextCell = std::to_wstring(GetRValue(windowText)) + L"," +
                                      std::to_wstring(GetGValue(windowText)) + L"," +
                                      std::to_wstring(GetBValue(windowText));
  const ColourCase cases[] = {
      {L"Keyword Foreground", L"0,0,128", L"Navy", RGB(0, 0, 128), L"0,0,128"},
      {L"Number Foreground", L"1,2,3", L"Custom...", RGB(1, 2, 3), L"1,2,3"},
      // Pieces are found between commas, empty ones skipped, the first
      // three taken, each to its low 8 bits.
      {L"String Foreground", L",10,,20,30,40", L"Custom...", RGB(10, 20, 30), L"10,20,30"},
      {L"Operator Foreground", L"300,0,0", L"Custom...", RGB(44, 0, 0), L"44,0,0"},
      {L"Preprocessor Foreground", L"255,255,0", L"Yellow", RGB(255, 255, 0), L"255,255,0"},
      // Without three numbers a cell opens on the colour the editor paints
      // such a style in: the editors' own background, or the window text.
      {L"Line Comment Background", nullptr, L"Blue", RGB(0, 0, 255), L"0,0,255"},
      {L"Identifier Foreground", L"12", nullptr, windowText, nullptr},
  };
  for (const ColourCase& c : cases) WriteSetting(kSyntax, c.key, std::wstring(c.stored ? c.stored : L""));

  struct Seen {
    std::wstring selected, cell;
    COLORREF swatch = CLR_INVALID;
    bool opened = false;
  };
  std::vector<Seen> seen(std::size(cases));
  std::vector<DialogStep> steps;
  for (size_t i = 0; i < std::size(cases); ++i) {
    steps.push_back([&, i](HWND dialog) {
      HWND list = ListOf(dialog);
      const int row = RowOf(list, cases[i].key);
      SelectRow(list, row);
      // Every other one by a click on the value, the rest by Enter.
      if (i % 2 == 0) {
        ClickAt(CellPoint(list, row, 1));
      } else {
        ::SetFocus(list);
        PressKey(VK_RETURN);
      }
    });
    steps.push_back([&, i](HWND dialog) {
      HWND dropDown = CellEditor(ListOf(dialog));
      seen[i].opened = dropDown && ::GetFocus() == dropDown;
      if (!dropDown) return;
      seen[i].selected = SelectedItemText(dropDown);
      seen[i].swatch = SwatchColour(dropDown);
      PressKey(VK_RETURN);
    });
    steps.push_back([&, i](HWND dialog) {
      HWND list = ListOf(dialog);
      seen[i].cell = ListViewCell(list, RowOf(list, cases[i].key), 1);
    });
  }
  steps.push_back(PressOk());
  EXPECT_TRUE(RunOptions(std::move(steps)));

  for (size_t i = 0; i < std::size(cases); ++i) {
    const ColourCase& c = cases[i];
    SCOPED_TRACE(std::string(c.key, c.key + wcslen(c.key)));
    ASSERT_TRUE(seen[i].opened);
    const std::wstring opensOn = c.opensOn ? c.opensOn : (NamedColourName(windowText));
    EXPECT_EQ(seen[i].selected, opensOn);
    EXPECT_EQ(seen[i].swatch, c.swatch);
    const std::wstring written = c.writtenBack ? c.writtenBack : windowTextCell;
    EXPECT_EQ(seen[i].cell, written);
    EXPECT_EQ(Stored(kSyntax, c.key), written);
  }
}

TEST_F(OptionsDialogTest, OnOffCellsOpenOnTheirValueAndTabGoesBackToTheList) {
  WriteSetting(kEditor, L"AutoComplete", std::wstring(L"on"));
  WriteSetting(kEditor, L"Line Numbers", std::wstring(L"maybe"));
  WriteSetting(kEditor, L"Syntax Highlighting", std::wstring(L"ON"));
  struct Case {
    const wchar_t* key;
    const wchar_t* opensOn;
    WORD closeKey;
    const wchar_t* committed;
  };
  const Case cases[] = {
      {L"AutoComplete", L"ON", VK_RETURN, L"ON"},  // any letter case finds its item
      {L"Line Numbers", L"(none)", VK_TAB, L""},   // an unrelated word: nothing selected, empty
      {L"Syntax Highlighting", L"ON", VK_ESCAPE, L"ON"},
  };
  struct Seen {
    std::wstring selected, cell;
    bool backOnList = false;
  };
  std::vector<Seen> seen(std::size(cases));
  std::vector<DialogStep> steps;
  for (size_t i = 0; i < std::size(cases); ++i) {
    steps.push_back([&, i](HWND dialog) { OpenEditorOf(ListOf(dialog), cases[i].key); });
    steps.push_back([&, i](HWND dialog) {
      HWND dropDown = CellEditor(ListOf(dialog));
      if (!dropDown) return;
      seen[i].selected = SelectedItemText(dropDown);
      PressKey(cases[i].closeKey);
    });
    steps.push_back([&, i](HWND dialog) {
      HWND list = ListOf(dialog);
      seen[i].cell = ListViewCell(list, RowOf(list, cases[i].key), 1);
      seen[i].backOnList = CellEditor(list) == nullptr && ::GetFocus() == list;
    });
  }
  steps.push_back(PressOk());
  EXPECT_TRUE(RunOptions(std::move(steps)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(std::string(cases[i].key, cases[i].key + wcslen(cases[i].key)));
    EXPECT_EQ(seen[i].selected, cases[i].opensOn);
    EXPECT_EQ(seen[i].cell, cases[i].committed);
    EXPECT_TRUE(seen[i].backOnList);
    EXPECT_EQ(Stored(kEditor, cases[i].key), cases[i].committed);
  }
}

TEST_F(OptionsDialogTest, EnterOnTheListOpensTheEditorAndOnlyTheValueColumnIsClickable) {
  bool openedByEnter = false, stillOpen = false, keyColumnOpenedNone = false, valueColumnOpened = false;
  std::wstring editorText;
  RunOptions({
      [](HWND dialog) {
        // The first row is selected when the dialog opens; two rows down is
        // "FontSize".
        ::SetFocus(ListOf(dialog));
        PressKey(VK_DOWN);
        PressKey(VK_DOWN);
        PressKey(VK_RETURN);
      },
      [&](HWND dialog) {
        HWND editor = CellEditor(ListOf(dialog));
        stillOpen = ::IsWindow(dialog) != FALSE;
        openedByEnter = editor && ::GetFocus() == editor;
        editorText = editor ? WindowText(editor) : L"";
        PressKey(VK_RETURN);
      },
      [&](HWND dialog) {
        HWND list = ListOf(dialog);
        ClickAt(CellPoint(list, RowOf(list, L"TabSize"), 0));
      },
      [&](HWND dialog) {
        HWND list = ListOf(dialog);
        keyColumnOpenedNone = CellEditor(list) == nullptr;
        ClickAt(CellPoint(list, RowOf(list, L"TabSize"), 1));
      },
      [&](HWND dialog) {
        valueColumnOpened = CellEditor(ListOf(dialog)) != nullptr;
        PressButton(dialog, IDCANCEL);
      },
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(openedByEnter);
  EXPECT_EQ(editorText, L"11");
  EXPECT_TRUE(keyColumnOpenedNone);
  EXPECT_TRUE(valueColumnOpened);
}

TEST_F(OptionsDialogTest, OkWithNoChangeRewritesEveryKeyWithTheValueShown) {
  // A file that lacks some keys and holds values of its own, one of them
  // longer than a list cell's usual buffer.
  WriteSetting(kEditor, L"TabSize", std::wstring(L"8"));
  WriteSetting(kEditor, L"FontColor", std::nullopt);
  WriteSetting(kSyntax, L"Number Background", std::nullopt);
  WriteSetting(kSyntax, L"Keyword Foreground", std::nullopt);
  std::wstring longPath;
  for (int i = 0; i < 12; ++i) longPath += L"C:\\Scripts\\Folder number " + std::to_wstring(i) + L"\\inner|";
  ASSERT_GT(longPath.size(), 300u);
  WriteSetting(kEditor, L"SearchPath", longPath);

  EXPECT_TRUE(RunOptions({PressOk()}));

  const std::map<std::wstring, std::wstring> lines = FileLines(folder().File(L"ScriptEditor.ini"));
  // The 38 keys of the Options list, with their defaults where the file had
  // nothing, and the file's own values otherwise.
  const std::pair<const wchar_t*, const wchar_t*> expected[] = {
      {L"FontColor", L""},
      {L"FontStyle", L"Courier New"},
      {L"FontSize", L"11"},
      {L"SearchPath", longPath.c_str()},
      {L"TabSize", L"8"},
      {L"AutoComplete", L"ON"},
      {L"Syntax Highlighting", L"ON"},
      {L"Line Numbers", L"ON"},
      {L"Block Comment Foreground", L"0,128,0"},
      {L"Block Comment Background", L"208,240,240"},
      {L"Line Comment Foreground", L"0,128,0"},
      {L"Line Comment Background", L""},
      {L"Document Comment Foreground", L"0,128,0"},
      {L"Document Comment Background", L""},
      {L"Number Foreground", L"0,128,128"},
      {L"Number Background", L""},
      {L"Keyword Foreground", L"0,0,128"},
      {L"Keyword Background", L""},
      {L"Keyword2 Foreground", L"0,0,128"},
      {L"Keyword2 Background", L""},
      {L"Keyword3 Foreground", L"0,0,128"},
      {L"Keyword3 Background", L""},
      {L"Keyword4 Foreground", L"0,0,128"},
      {L"Keyword4 Background", L""},
      {L"Velmora Functions Foreground", L"0,0,0"},
      {L"Velmora Functions Background", L"255,255,192"},
      {L"String Foreground", L"128,0,128"},
      {L"String Background", L""},
      {L"String End Of Line Foreground", L"128,0,128"},
      {L"String End Of Line Background", L""},
      {L"Preprocessor Foreground", L"0,0,0"},
      {L"Preprocessor Background", L""},
      {L"Operator Foreground", L"0,0,0"},
      {L"Operator Background", L""},
      {L"Identifier Foreground", L"0,0,0"},
      {L"Identifier Background", L""},
      {L"Character Foreground", L"128,0,128"},
      {L"Character Background", L""},
  };
  for (const auto& [key, value] : expected) {
    const auto line = lines.find(key);
    ASSERT_NE(line, lines.end()) << std::string(key, key + wcslen(key));
    EXPECT_EQ(line->second, value) << std::string(key, key + wcslen(key));
  }
}

TEST_F(OptionsDialogTest, RestoreDefaultsThenCancelKeepsTheDefaultsButNotTheLook) {
  WriteSetting(kSyntax, L"Keyword Foreground", std::wstring(L"1,2,3"));
  WriteSetting(kEditor, L"TabSize", std::wstring(L"7"));
  WriteSetting(kEditor, L"SearchPath", std::wstring(L"C:\\Mine"));
  EditorPage* page = AddLoadedPage("local x = 1\n");
  ASSERT_EQ(Sci(page->editor, SCI_STYLEGETFORE, 5), static_cast<sptr_t>(RGB(1, 2, 3)));
  std::wstring shownTabSize, shownKeyword;
  EXPECT_FALSE(RunOptions({
      [](HWND dialog) { PressButton(dialog, IDC_OPTIONS_RESTORE_DEFAULTS); },
      [&](HWND dialog) {
        HWND list = ListOf(dialog);
        shownTabSize = ListViewCell(list, RowOf(list, L"TabSize"), 1);
        shownKeyword = ListViewCell(list, RowOf(list, L"Keyword Foreground"), 1);
        PressButton(dialog, IDCANCEL);
      },
  }));
  EXPECT_EQ(shownTabSize, L"2");
  EXPECT_EQ(shownKeyword, L"0,0,128");
  EXPECT_EQ(Stored(kEditor, L"TabSize"), L"2");
  EXPECT_EQ(Stored(kSyntax, L"Keyword Foreground"), L"0,0,128");
  EXPECT_EQ(Stored(kEditor, L"SearchPath"), L"C:\\Mine");
  // Cancelled: the open editors keep their look.
  EXPECT_EQ(Sci(page->editor, SCI_STYLEGETFORE, 5), static_cast<sptr_t>(RGB(1, 2, 3)));
  EXPECT_EQ(Sci(page->editor, SCI_GETTABWIDTH), 7);
}

TEST_F(OptionsDialogTest, CustomOpensTheChooserAndEachRowKeepsItsColourForTheRun) {
  ColourDialogAnswers chooser;
  chooser.Queue({RGB(10, 20, 30), {{0, RGB(7, 7, 7)}}});
  chooser.Queue({std::nullopt, {}});
  WriteSetting(kSyntax, L"Character Foreground", std::wstring(L"0,128,0"));
  std::wstring cellWhileOpen, cellAfterCancel, reopenedOn;
  HWND list = nullptr;
  EXPECT_TRUE(RunOptions({
      [&](HWND dialog) {
        list = ListOf(dialog);
        OpenEditorOf(list, L"Character Foreground");
      },
      // The last choice is "Custom...".
      [](HWND) { PressKey(VK_END); },
      [&](HWND dialog) {
        HWND l = ListOf(dialog);
        cellWhileOpen = ListViewCell(l, RowOf(l, L"Character Foreground"), 1);
        PressKey(VK_RETURN);
      },
      PressOk(),
  }));
  ASSERT_EQ(chooser.shown().size(), 1u);
  const ColourDialogAnswers::Shown& first = chooser.shown()[0];
  EXPECT_EQ(first.structSize, sizeof(CHOOSECOLORW));
  EXPECT_EQ(first.owner, list);
  EXPECT_EQ(first.flags, static_cast<DWORD>(CC_FULLOPEN | CC_RGBINIT));
  // The confirmed colour was in the cell at once, and went to the file.
  EXPECT_EQ(cellWhileOpen, L"10,20,30");
  EXPECT_EQ(Stored(kSyntax, L"Character Foreground"), L"10,20,30");

  okPressed_ = false;
  RunOptions({
      [](HWND dialog) { OpenEditorOf(ListOf(dialog), L"Character Foreground"); },
      [&](HWND dialog) {
        reopenedOn = SelectedItemText(CellEditor(ListOf(dialog)));
        // Away from "Custom..." and back to it: the chooser again.
        PressKey(VK_UP);
        PressKey(VK_DOWN);
      },
      [&](HWND dialog) {
        HWND l = ListOf(dialog);
        cellAfterCancel = ListViewCell(l, RowOf(l, L"Character Foreground"), 1);
        PressKey(VK_RETURN);
      },
      PressOk(),
  });
  EXPECT_EQ(reopenedOn, L"Custom...");
  ASSERT_EQ(chooser.shown().size(), 2u);
  // The chooser starts from the row's colour and keeps its custom colours.
  EXPECT_EQ(chooser.shown()[1].initial, RGB(10, 20, 30));
  EXPECT_EQ(chooser.shown()[1].customColours[0], RGB(7, 7, 7));
  // Cancelling the chooser changes nothing.
  EXPECT_EQ(cellAfterCancel, L"10,20,30");
  EXPECT_EQ(Stored(kSyntax, L"Character Foreground"), L"10,20,30");
}

TEST_F(OptionsDialogTest, EveryControlAndEditorIsNamedAndReachableByKey) {
  std::wstring unnamed, mnemonics, editName, dropDownName, unnamedWhileEditing;
  std::vector<std::wstring> choices;
  bool active = false;
  EditorPage* page = AddLoadedPage("x = 1\n");
  ::SetFocus(page->editor);
  RunOptions({
      [&](HWND dialog) {
        active = Process().activeDialog == dialog;
        unnamed = Joined(UnnamedControls(dialog));
        mnemonics = Joined(DialogMnemonicProblems(dialog));
        OpenEditorOf(ListOf(dialog), L"FontStyle");
      },
      [&](HWND dialog) {
        HWND editor = CellEditor(ListOf(dialog));
        if (editor) editName = AccessibleName(editor);
        unnamedWhileEditing = Joined(UnnamedControls(dialog));
        PressKey(VK_RETURN);
      },
      [](HWND dialog) { OpenEditorOf(ListOf(dialog), L"String Background"); },
      [&](HWND dialog) {
        HWND dropDown = CellEditor(ListOf(dialog));
        if (!dropDown) return;
        dropDownName = AccessibleName(dropDown);
        unnamedWhileEditing += Joined(UnnamedControls(dialog));
        const auto count = ::SendMessageW(dropDown, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
          wchar_t text[64] = {};
          ::SendMessageW(dropDown, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
          choices.push_back(text);
        }
        PressKey(VK_ESCAPE);
      },
      [](HWND dialog) { PressButton(dialog, IDCANCEL); },
  });
  EXPECT_TRUE(active);
  EXPECT_EQ(Process().activeDialog, nullptr);
  EXPECT_EQ(unnamed, L"");
  EXPECT_EQ(mnemonics, L"");
  EXPECT_EQ(editName, L"FontStyle");
  EXPECT_EQ(dropDownName, L"String Background");
  EXPECT_EQ(unnamedWhileEditing, L"");
  std::vector<std::wstring> expected;
  for (const TextColour& named : kNamedColoursInOrder) expected.push_back(named.name);
  expected.push_back(L"Custom...");
  EXPECT_EQ(choices, expected);
  // The focus is back where it was before the dialog.
  PumpMessages(50);
  EXPECT_EQ(::GetFocus(), page->editor);
}

TEST_F(OptionsDialogTest, OkRestylesEveryPageWhereItIsKeepingTextCaretSaveStateAndUndo) {
  EditorPage* clean = AddLoadedPage("local clean = 1\n");
  Sci(clean->editor, SCI_GOTOPOS, 6);
  EditorPage* edited = AddLoadedPage("local edited = 2\n");
  Sci(edited->editor, SCI_GOTOPOS, 17);
  Type(*edited, "x = 3\n");
  const sptr_t editedCaret = Sci(edited->editor, SCI_GETCURRENTPOS);
  const std::wstring settingsFile = folder().File(L"other.ini");
  WriteFileBytes(settingsFile, std::string("[Section]\nkey=value\n"));
  ASSERT_TRUE(LoadDocument(settingsFile));
  EditorPage* settingsPage = CurrentPage();
  ASSERT_EQ(settingsPage->content, PageContent::Settings);
  SelectTab(TabOfPage(edited));
  ASSERT_GT(Sci(clean->editor, SCI_GETMARGINWIDTHN, 0), 0);

  EXPECT_TRUE(RunOptions({
      // Line numbers off, keywords red.
      [](HWND dialog) { OpenEditorOf(ListOf(dialog), L"Line Numbers"); },
      [](HWND) { PressKey(VK_DOWN); },
      [](HWND) { PressKey(VK_RETURN); },
      [](HWND dialog) { OpenEditorOf(ListOf(dialog), L"Keyword Foreground"); },
      [](HWND) {
        PressKey(VK_HOME);
        for (int i = 0; i < 4; ++i) PressKey(VK_DOWN);
      },
      [](HWND) { PressKey(VK_RETURN); },
      PressOk(),
  }));
  ASSERT_EQ(Stored(kEditor, L"Line Numbers"), L"OFF");
  ASSERT_EQ(Stored(kSyntax, L"Keyword Foreground"), L"128,0,0");

  for (EditorPage* page : {clean, edited, settingsPage}) {
    EXPECT_EQ(Sci(page->editor, SCI_GETMARGINWIDTHN, 0), 0);
  }
  EXPECT_EQ(Sci(clean->editor, SCI_STYLEGETFORE, 5), static_cast<sptr_t>(RGB(128, 0, 0)));
  EXPECT_EQ(Sci(edited->editor, SCI_STYLEGETFORE, 5), static_cast<sptr_t>(RGB(128, 0, 0)));

  // The clean page is still clean, with nothing to undo.
  EXPECT_EQ(clean->modified, 0);
  EXPECT_EQ(TabLabel(TabOfPage(clean)), L"Untitled");
  EXPECT_EQ(Sci(clean->editor, SCI_GETMODIFY), 0);
  EXPECT_EQ(Sci(clean->editor, SCI_CANUNDO), 0);
  EXPECT_EQ(EditorText(clean->editor), "local clean = 1\n");
  EXPECT_EQ(Sci(clean->editor, SCI_GETCURRENTPOS), 6);
  // The edited page is still modified, and Undo takes back only the typing.
  EXPECT_EQ(edited->modified, 1);
  EXPECT_EQ(TabLabel(TabOfPage(edited)), L"Untitled *");
  EXPECT_EQ(Sci(edited->editor, SCI_GETCURRENTPOS), editedCaret);
  SendCommand(CMD_UNDO);
  EXPECT_EQ(EditorText(edited->editor), "local edited = 2\n");
  EXPECT_EQ(edited->modified, 0);
  // A settings file keeps its own colouring.
  EXPECT_EQ(Sci(settingsPage->editor, SCI_GETLEXER), SCLEX_PROPERTIES);
  EXPECT_EQ(EditorText(settingsPage->editor), "[Section]\nkey=value\n");
}

TEST_F(OptionsDialogTest, CancelOrTheCloseBoxWhileAValueIsOpenWritesNothing) {
  struct Case {
    const wchar_t* key;
    UINT ending;
  };
  const Case cases[] = {{L"FontSize", IDCANCEL}, {L"Number Foreground", WM_CLOSE}};
  for (const Case& c : cases) {
    const std::wstring before = Stored(c.key == std::wstring(L"FontSize") ? kEditor : kSyntax, c.key);
    bool editing = false;
    EXPECT_FALSE(RunOptions({
        [&](HWND dialog) { OpenEditorOf(ListOf(dialog), c.key); },
        // A change in the editor: the caret to the end, or the first colour.
        [](HWND) { PressKey(VK_HOME); },
        [&](HWND dialog) {
          editing = CellEditor(ListOf(dialog)) != nullptr;
          if (c.ending == WM_CLOSE) {
            ::SendMessageW(dialog, WM_CLOSE, 0, 0);
          } else {
            PressButton(dialog, IDCANCEL);
          }
        },
    }));
    EXPECT_TRUE(editing);
    EXPECT_FALSE(::IsWindow(dialog_));
    EXPECT_EQ(Process().activeDialog, nullptr);
    EXPECT_EQ(Stored(c.key == std::wstring(L"FontSize") ? kEditor : kSyntax, c.key), before);
  }
}

}  // namespace
