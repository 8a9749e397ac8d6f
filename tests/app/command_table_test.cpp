#include "app/command_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "resources/resource_ids.h"

namespace {

// With no main window these commands find nothing to act on; what matters is
// whether the table holds them.
TEST(CommandTable, CommandsWithoutWorkYetFallThroughToTheDefault) {
  for (UINT id : std::initializer_list<UINT>{CMD_VIEW, 40999u, 0u}) {
    EXPECT_FALSE(DispatchCommand({id, 0, 0})) << id;
  }
}

// Without the help library loaded they show nothing.
TEST(CommandTable, TheHelpCommandsAreHandled) {
  for (UINT id : {CMD_HELP_SEARCH, CMD_HELP_CONTENTS, CMD_HELP_INDEX}) EXPECT_TRUE(DispatchCommand({id, 0, 0})) << id;
}

TEST(CommandTable, WindowMenuRangeIsHandledToItsLastId) {
  EXPECT_TRUE(DispatchCommand({CMD_WINDOW_FIRST, 0, 0}));
  EXPECT_TRUE(DispatchCommand({CMD_WINDOW_LAST, 0, 0}));
  EXPECT_FALSE(DispatchCommand({CMD_WINDOW_LAST + 1, 0, 0}));
}

// Every notification of the list is the table's, so none reaches the default
// handling; that only the close-up moves the caret is checked with the real
// list and window (FunctionListNotificationTest).
TEST(CommandTable, FunctionListTakesEveryNotification) {
  for (UINT code : {CBN_SELCHANGE, CBN_DROPDOWN, CBN_CLOSEUP, CBN_SETFOCUS, CBN_KILLFOCUS}) {
    EXPECT_TRUE(DispatchCommand({IDC_FUNCTION_LIST, code, 0})) << code;
  }
}

struct Accelerator {
  BYTE modifiers;
  WORD key;
  WORD command;
};

TEST(AcceleratorTable, HoldsTheShortcutsInTableOrder) {
  const BYTE ctrl = FCONTROL, shift = FSHIFT, alt = FALT, none = 0;
  const std::vector<Accelerator> expected = {
      {ctrl, 'R', 40067},    {shift, VK_F10, 40080},
      {none, VK_F1, 40197},  {ctrl, VK_F4, 40018},
      {none, VK_F2, 40072},  {ctrl, VK_F2, 40222},
      {shift, VK_F2, 40215}, {none, VK_F5, 40052},
      {ctrl, 'Q', 40066},    {ctrl, 'C', 40037},
      {ctrl, 'F', 40045},    {ctrl, 'G', 40063},
      {ctrl, 'R', 40208},    {none, VK_F3, 40054},
      {shift, VK_F3, 40055}, {ctrl, 'H', 40203},
      {none, VK_F6, 40217},  {shift, VK_F6, 40229},  // backwards round the panes
      {ctrl, 'N', 40005},    {ctrl, VK_TAB, 40047},
      {ctrl, 'O', 40006},    {BYTE(ctrl | shift), VK_TAB, 40048},
      {ctrl, 'S', 40014},    {BYTE(ctrl | shift), 'S', 40017},
      {alt, 'U', 40224},     {none, VK_F8, 40211},
      {none, VK_F9, 40212},  {ctrl, 'E', 40078},
  };
  HACCEL table = ::LoadAcceleratorsW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
  ASSERT_NE(table, nullptr);
  std::vector<ACCEL> rows(::CopyAcceleratorTableW(table, nullptr, 0));
  ::CopyAcceleratorTableW(table, rows.data(), static_cast<int>(rows.size()));
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_TRUE(rows[i].fVirt & FVIRTKEY);
    EXPECT_EQ(rows[i].fVirt & (FCONTROL | FSHIFT | FALT), expected[i].modifiers);
    EXPECT_EQ(rows[i].key, expected[i].key);
    EXPECT_EQ(rows[i].cmd, expected[i].command);
  }
  ::DestroyAcceleratorTable(table);
}

}  // namespace
