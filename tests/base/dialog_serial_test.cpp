#include "base/dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "support/dialog_answers.h"

namespace {

constexpr int kTestDialog = 9001;
constexpr int kName = 100;
constexpr int kLoud = 101;

struct Answer {
  std::wstring name;
  bool loud = false;
};

INT_PTR CALLBACK TestDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      SetItemText(dialog, kName, L"first");
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        auto* answer = reinterpret_cast<Answer*>(::GetWindowLongPtrW(dialog, DWLP_USER));
        answer->name = ItemText(dialog, kName);
        answer->loud = IsItemChecked(dialog, kLoud);
        ::EndDialog(dialog, IDOK);
      } else if (LOWORD(wParam) == IDCANCEL) {
        ::EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

TEST(ModalDialogSeam, AnAnswerFillsTheControlsAndPressesOk) {
  DialogAnswers dialogs;
  std::wstring shownName;
  dialogs.Queue([&](HWND dialog) {
    shownName = ItemText(dialog, kName);
    SetItemText(dialog, kName, L"second");
    CheckItem(dialog, kLoud, true);
    PressButton(dialog, IDOK);
  });
  Answer answer;
  EXPECT_EQ(ShowModalDialog(nullptr, kTestDialog, TestDialogProcedure, reinterpret_cast<LPARAM>(&answer)), IDOK);
  EXPECT_EQ(shownName, L"first");  // the dialog had set itself up
  EXPECT_EQ(answer.name, L"second");
  EXPECT_TRUE(answer.loud);
  EXPECT_EQ(dialogs.shown(), std::vector<int>{kTestDialog});
}

TEST(ModalDialogSeam, ADialogWithoutAnAnswerIsCancelled) {
  DialogAnswers dialogs;
  Answer answer;
  EXPECT_EQ(ShowModalDialog(nullptr, kTestDialog, TestDialogProcedure, reinterpret_cast<LPARAM>(&answer)), IDCANCEL);
  EXPECT_EQ(answer.name, L"");
}

TEST(DialogItems, NumbersAreReadOnlyWhenTheTextIsOne) {
  HWND dialog = CreateModelessDialog(nullptr, kTestDialog, TestDialogProcedure, 0);
  ASSERT_NE(dialog, nullptr);
  SetItemNumber(dialog, kName, -42);
  EXPECT_EQ(ItemText(dialog, kName), L"-42");
  EXPECT_EQ(ItemNumber(dialog, kName), -42);
  for (const wchar_t* text : {L"4x", L"", L"-", L" 4", L"2147483648"}) {
    SetItemText(dialog, kName, text);
    EXPECT_EQ(ItemNumber(dialog, kName), std::nullopt) << testing::PrintToString(std::wstring(text));
  }
  SetItemText(dialog, kName, L"-2147483648");
  EXPECT_EQ(ItemNumber(dialog, kName), -2147483647 - 1);
  ::DestroyWindow(dialog);
}

}  // namespace
