// Filling list boxes from the database: which records, shown how, with which
// item data and selection, and the width a member list is given.
#include "api/api_list_boxes.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/handles.h"
#include "support/list_entries.h"

namespace {

using Names = std::vector<std::wstring>;

class ApiListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ParseApiTextInto(database_,
                     L"HD|Lib.Write\r\nPA|text\r\nHD|Lib.Wipe\r\nHD|Other.Read\r\nHD|Lib.Beep\r\nCN|SPEECH_RATE\r\n"
                     L"CN|VOLUME\r\nCN|speech_low\r\n");
    ParseUserFunctions(database_, "Lib.Mine(a)\r\n");
    list_.reset(::CreateWindowExW(0, L"LISTBOX", nullptr, WS_POPUP | LBS_SORT, 0, 0, 200, 200, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(list_);
    ::SendMessageW(list_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  }
  HWND list() const { return list_.get(); }
  LRESULT Selection() const { return ::SendMessageW(list(), LB_GETCURSEL, 0, 0); }
  std::wstring NameOfEntry(int index) const {
    List* record = ListBoxRecord(list(), index);
    if (auto* function = dynamic_cast<UserData*>(record)) return *function->name;
    if (auto* constant = dynamic_cast<Constant*>(record)) return *constant->name;
    return L"?";
  }

  ApiDatabase database_;
  UniqueWindow list_;
};

TEST_F(ApiListBoxTest, FunctionsByModeAndFilter) {
  struct Case {
    const char* what;
    std::optional<std::wstring> filter;
    FunctionListMode mode;
    Names shown;
    Names records;  // the full names behind the entries
  } cases[] = {
      {"member: the part after the filter's last dot",
       L"lib.",
       FunctionListMode::Member,
       {L"Beep", L"Mine", L"Wipe", L"Write"},
       {L"Lib.Beep", L"Lib.Mine", L"Lib.Wipe", L"Lib.Write"}},
      {"member: a filter with a partial name",
       L"Lib.W",
       FunctionListMode::Member,
       {L"Wipe", L"Write"},
       {L"Lib.Wipe", L"Lib.Write"}},
      {"member: a filter without a dot leaves nothing of the name's start",
       L"Lib",
       FunctionListMode::Member,
       {L".Beep", L".Mine", L".Wipe", L".Write"},
       {L"Lib.Beep", L"Lib.Mine", L"Lib.Wipe", L"Lib.Write"}},
      {"search without a filter: every function",
       std::nullopt,
       FunctionListMode::Search,
       {L"Lib.Beep", L"Lib.Mine", L"Lib.Wipe", L"Lib.Write", L"Other.Read"},
       {L"Lib.Beep", L"Lib.Mine", L"Lib.Wipe", L"Lib.Write", L"Other.Read"}},
      {"search with a filter: names containing it, no user functions",
       L"I",
       FunctionListMode::Search,
       {L"Lib.Beep", L"Lib.Wipe", L"Lib.Write"},
       {L"Lib.Beep", L"Lib.Wipe", L"Lib.Write"}},
      {"search with an empty filter: no user functions",
       L"",
       FunctionListMode::Search,
       {L"Lib.Beep", L"Lib.Wipe", L"Lib.Write", L"Other.Read"},
       {L"Lib.Beep", L"Lib.Wipe", L"Lib.Write", L"Other.Read"}},
  };
  for (const Case& c : cases) {
    const int result = FillFunctionListBox(list(), database_, c.filter, c.mode);
    EXPECT_EQ(ListBoxEntries(list()), c.shown) << c.what;
    Names records;
    for (int i = 0; i < static_cast<int>(c.shown.size()); ++i) records.push_back(NameOfEntry(i));
    EXPECT_EQ(records, c.records) << c.what;
    EXPECT_EQ(Selection(), 0) << c.what;
    if (c.mode == FunctionListMode::Search) {
      EXPECT_EQ(result, 1) << c.what;
    } else {
      EXPECT_GT(result, ::GetSystemMetrics(SM_CXVSCROLL)) << c.what;
    }
  }
  // Nothing listed: 0 in both modes.
  EXPECT_EQ(FillFunctionListBox(list(), database_, L"Nope.", FunctionListMode::Member), 0);
  EXPECT_EQ(FillFunctionListBox(list(), database_, L"zz", FunctionListMode::Search), 0);
  EXPECT_TRUE(ListBoxEntries(list()).empty());
  // An entry that shows nothing has no width, but the list is not empty.
  ApiDatabase solo;
  ParseApiTextInto(solo, L"HD|Solo\r\n");
  EXPECT_EQ(FillFunctionListBox(list(), solo, L"Solo", FunctionListMode::Member), 1);
  EXPECT_EQ(ListBoxEntries(list()), (Names{L""}));
}

TEST_F(ApiListBoxTest, AWiderEntryGivesAWiderMemberList) {
  const int narrow = FillFunctionListBox(list(), database_, L"Lib.Wi", FunctionListMode::Member);
  const int wide = FillFunctionListBox(list(), database_, L"Lib.W", FunctionListMode::Member);
  EXPECT_GT(wide, narrow);
}

TEST_F(ApiListBoxTest, ConstantsByPrefixNoneSelected) {
  struct Case {
    std::optional<std::wstring> filter;
    Names shown;
  } cases[] = {
      {std::nullopt, {L"SPEECH_RATE", L"speech_low", L"VOLUME"}},
      {L"", {L"SPEECH_RATE", L"speech_low", L"VOLUME"}},
      {L"spe", {L"SPEECH_RATE", L"speech_low"}},
      {L"VOL", {L"VOLUME"}},
      {L"X", {}},
  };
  for (const Case& c : cases) {
    const int width = FillConstantListBox(list(), database_, c.filter);
    Names shown = ListBoxEntries(list());
    std::sort(shown.begin(), shown.end());
    Names expected = c.shown;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(Selection(), LB_ERR);
    EXPECT_EQ(width > 0, !c.shown.empty());
    for (int i = 0; i < static_cast<int>(c.shown.size()); ++i) EXPECT_EQ(NameOfEntry(i), ListBoxEntries(list())[i]);
  }
}

}  // namespace
