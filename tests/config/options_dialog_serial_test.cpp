// The Options dialog as a user drives it: through the Tools menu's command,
// with real keys and clicks on its list, its in-place editors and its
// drop-downs, and what it leaves in the settings file and on the pages.
#include <windows.h>
#include <commctrl.h>

#include <Scintilla.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/process_state.h"
#include "config/settings_store.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/accessibility_check.h"
#include "support/colour_dialog_answers.h"
#include "support/dialog_answers.h"
#include "support/dialog_mnemonics.h"
#include "support/dialog_steps.h"
#include "support/editor_messages.h"
#include "support/main_window_fixture.h"
#include "support/message_pump.h"
#include "support/temp_folder.h"

namespace {

std::wstring Joined(const std::vector<std::wstring>& lines) {
  std::wstring all;
  for (const std::wstring& line : lines) all += line + L"\n";
  return all;
}

HWND ListOf(HWND dialog) { return ::GetDlgItem(dialog, IDC_OPTIONS_LIST); }

std::wstring Cell(HWND list, int row, int column) {
  wchar_t text[1024] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 1024;
  ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return text;
}

// The row whose key column reads `key`, or -1.
int RowOf(HWND list, const std::wstring& key) {
  const int rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    if (Cell(list, row, 0) == key) return row;
  }
  return -1;
}

// The in-place editor over a value cell, if one is open.
HWND CellEditor(HWND list) {
  if (HWND edit = ::FindWindowExW(list, nullptr, L"Edit", nullptr)) return edit;
  return ::FindWindowExW(list, nullptr, L"ComboBox", nullptr);
}

std::wstring WindowText(HWND window) {
  wchar_t text[1024] = {};
  ::GetWindowTextW(window, text, 1024);
  return text;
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
        cellAfterEscape = Cell(ListOf(dialog), RowOf(ListOf(dialog), L"FontStyle"), 1);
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
    {L"Black", RGB(0, 0, 0)},         {L"Navy", RGB(0, 0, 128)},        {L"Green", RGB(0, 128, 0)},
    {L"Teal", RGB(0, 128, 128)},      {L"Red", RGB(128, 0, 0)},         {L"Purple", RGB(128, 0, 128)},
    {L"Gold", RGB(128, 128, 0)},      {L"Silver", RGB(192, 192, 192)},  {L"Grey", RGB(128, 128, 128)},
    {L"Blue", RGB(0, 0, 255)},        {L"Lime", RGB(0, 255, 0)},        {L"Cyan", RGB(0, 255, 255)},
    {L"Bright Red", RGB(255, 0, 0)},  {L"Magenta", RGB(255, 0, 255)},   {L"Yellow", RGB(255, 255, 0)},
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
  const wchar_t* stored;      // nullptr: no value of its own
  const wchar_t* opensOn;     // the choice selected when the drop-down opens
  COLORREF swatch;            // the colour of its swatch
  const wchar_t* writtenBack; // the cell after the drop-down closes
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
      seen[i].cell = Cell(list, RowOf(list, cases[i].key), 1);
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

}  // namespace
