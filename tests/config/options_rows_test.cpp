// The Options dialog's rules that need no window.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/options_rows.h"
#include "config/settings_store.h"

namespace {

TEST(OptionsRowsTest, AValueLosesOneTrailingLineEndWhenItIsLongerThanOneCharacter) {
  struct Case {
    const wchar_t* shown;
    const wchar_t* written;
  };
  const Case cases[] = {
      {L"", L""},         {L"\n", L"\n"},     {L"\r", L"\r"},
      {L"a\n", L"a"},     {L"a\r", L"a"},     {L"a\r\n", L"a\r"},
      {L"a\n\n", L"a\n"}, {L"ON", L"ON"},     {L"C:\\x|C:\\y", L"C:\\x|C:\\y"},
      {L"\n\n", L"\n"},   {L"a \t", L"a \t"},
  };
  for (const Case& c : cases) EXPECT_EQ(ValueToWrite(c.shown), c.written) << testing::PrintToString(c.shown);
}

TEST(OptionsRowsTest, ACellIsReadAsTheFirstThreeNumbersBetweenItsCommas) {
  struct Case {
    const wchar_t* text;
    std::optional<COLORREF> colour;
  };
  const Case cases[] = {
      {L"0,0,128", RGB(0, 0, 128)},
      {L"1,2,3", RGB(1, 2, 3)},
      {L",1,,2,3,", RGB(1, 2, 3)},       // empty pieces do not count
      {L"1,2,3,4", RGB(1, 2, 3)},        // a fourth number is ignored
      {L"300,256,-1", RGB(44, 0, 255)},  // the low 8 bits of each
      {L" 7, +8,9x", RGB(7, 8, 9)},      // as the C library reads a number
      {L"a,b,c", RGB(0, 0, 0)},          // pieces without digits read as 0
      {L"", std::nullopt},
      {L"12", std::nullopt},
      {L"1,2", std::nullopt},
      {L",,,", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CellColour(c.text), c.colour) << testing::PrintToString(c.text);
}

TEST(OptionsRowsTest, ADropDownOpensOnTheNamedColourOrOnCustomWithTheCellsColour) {
  constexpr COLORREF kFallback = RGB(9, 9, 9);
  struct Case {
    const wchar_t* text;
    int choice;
    std::optional<COLORREF> custom;
  };
  const Case cases[] = {
      {L"0,0,0", 0, std::nullopt},
      {L"0,0,128", 1, std::nullopt},
      {L"0,128,0", 2, std::nullopt},
      {L"0,128,128", 3, std::nullopt},
      {L"128,0,0", 4, std::nullopt},
      {L"128,0,128", 5, std::nullopt},
      {L"128,128,0", 6, std::nullopt},
      {L"192,192,192", 7, std::nullopt},
      {L"128,128,128", 8, std::nullopt},
      {L"0,0,255", 9, std::nullopt},
      {L"0,255,0", 10, std::nullopt},
      {L"0,255,255", 11, std::nullopt},
      {L"255,0,0", 12, std::nullopt},
      {L"255,0,255", 13, std::nullopt},
      {L"255,255,0", 14, std::nullopt},
      {L"255,255,255", 15, std::nullopt},
      {L"1,2,3", 16, RGB(1, 2, 3)},
      {L"208,240,240", 16, RGB(208, 240, 240)},
      {L"", 16, kFallback},
      {L"5", 16, kFallback},
  };
  for (const Case& c : cases) {
    const ColourSelection selection = SelectionForCell(c.text, kFallback);
    EXPECT_EQ(selection.choice, c.choice) << testing::PrintToString(c.text);
    EXPECT_EQ(selection.customColour, c.custom) << testing::PrintToString(c.text);
  }
  // A text without numbers whose fallback is a named colour opens on it.
  EXPECT_EQ(SelectionForCell(L"", RGB(255, 255, 255)).choice, 15);
}

TEST(OptionsRowsTest, TheChoicesAreNamedFromTheirTexts) {
  const wchar_t* names[] = {L"Black",      L"Navy",    L"Green",  L"Teal",  L"Red",      L"Purple",
                            L"Gold",       L"Silver",  L"Grey",   L"Blue",  L"Lime",     L"Cyan",
                            L"Bright Red", L"Magenta", L"Yellow", L"White", L"Custom..."};
  for (int choice = 0; choice < kColourChoiceCount; ++choice) EXPECT_EQ(ColourChoiceName(choice), names[choice]);
}

TEST(OptionsRowsTest, ARowShowsItsStoredValueOrItsDefault) {
  const SettingDef& tabSize = SettingsTable()[4];
  ASSERT_STREQ(tabSize.key, L"TabSize");
  EXPECT_EQ(ShownValue(tabSize, L""), L"2");
  EXPECT_EQ(ShownValue(tabSize, L"8"), L"8");
  EXPECT_EQ(ColourCellText(RGB(12, 0, 255)), L"12,0,255");
  EXPECT_TRUE(IsBackgroundKey(L"Number Background"));
  EXPECT_FALSE(IsBackgroundKey(L"Number Foreground"));
  EXPECT_FALSE(IsBackgroundKey(L"Background"));
}

}  // namespace
