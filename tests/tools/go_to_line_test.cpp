// How the Go To Line box's text is read as a number.
#include "tools/go_to_line_dialog.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(LeadingNumber, ReadsAsTheRuntimeLibraryDoes) {
  struct {
    const wchar_t* text;
    int number;
  } const cases[] = {
      {L"12", 12},
      {L"  7", 7},
      {L"\t42", 42},
      {L"+5", 5},
      {L"-3", -3},
      {L"0", 0},
      {L"", 0},
      {L"abc", 0},
      {L"12abc", 12},
      {L"4 2", 4},
      {L"- 4", 0},
      {L"--4", 0},
      {L"007", 7},
      {L"99999999999", INT_MAX},
      {L"-99999999999", INT_MIN},
      {L"2147483647", INT_MAX},
      {L"-2147483648", INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    EXPECT_EQ(LeadingNumber(c.text), c.number);
  }
}

}  // namespace
