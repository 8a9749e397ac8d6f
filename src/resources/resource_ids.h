// Identifiers of the resources, controls and commands. Shared by the resource
// script and the code, so it holds plain macros only.
#pragma once

#include "resources/scripting_ids.h"
#include "resources/desktop_ids.h"

#define IDR_MAIN_MENU 101
#define IDI_MAIN 103
#define IDR_ACCELERATORS 104
#define IDI_SCRIPT_DOCUMENT 107

// Controls of the main window. The tab control and the Output header share
// one id, so their notifications arrive at the same handling.
#define IDC_FUNCTION_LIST 1001
#define IDC_TABS 40007

// Commands.
#define CMD_EXIT 40004
#define CMD_NEW 40005
#define CMD_OPEN 40006
#define CMD_TAB_SAVE 40008
#define CMD_TAB_CLOSE 40009
#define CMD_TAB_CLOSE_OTHERS 40010
#define CMD_SAVE 40014
#define CMD_SAVE_AS 40015
#define CMD_SAVE_ALL 40017
#define CMD_CLOSE 40018
#define CMD_UNDO 40034
#define CMD_REDO 40035
#define CMD_CUT 40036
#define CMD_COPY 40037
#define CMD_PASTE 40038
#define CMD_DELETE 40039
#define CMD_SELECT_ALL 40040
#define CMD_ABOUT 40043
#define CMD_FIND 40045
#define CMD_NEXT_TAB 40047
#define CMD_PREVIOUS_TAB 40048
#define CMD_RELOAD_SCRIPT 40052
#define CMD_FIND_NEXT 40054
#define CMD_FIND_PREVIOUS 40055
#define CMD_VIEW 40059
#define CMD_OUTPUT_CLEAR_ALL 40062
#define CMD_GOTO_LINE 40063
#define CMD_BLOCK_COMMENT 40066
#define CMD_CALL_FUNCTION 40067
#define CMD_OPEN_INCLUDED 40069
#define CMD_INSERT_FUNCTION_KEY 40072
#define CMD_INSERT_FUNCTION 40076
#define CMD_ENCRYPT 40078
#define CMD_CONTEXT_MENU_ALTERNATE 40079
#define CMD_CONTEXT_MENU 40080
#define CMD_RECENT_FILE_1 40081
#define CMD_RECENT_FILE_4 40084
#define CMD_RECENT_SEPARATOR 40085
#define CMD_WINDOW_FIRST 40092
#define CMD_WINDOW_LAST 40191
#define CMD_HELP_INDEX 40197
#define CMD_HELP_CONTENTS 40198
#define CMD_HELP_SEARCH 40199
#define CMD_OPTIONS 40200
#define CMD_TOOLBAR_SAVE 40201
#define CMD_REPLACE 40203
#define CMD_REVERT 40208
#define CMD_COLOURING_OFF 40211
#define CMD_COLOURING_ON 40212
#define CMD_INSERT_FUNCTION_FOR_WORD 40215
#define CMD_SWITCH_PANE 40217
#define CMD_OUTPUT_PAUSE 40218
#define CMD_OUTPUT_RESUME 40219
#define CMD_CONSTANT_LIST 40222
#define CMD_FOCUS_FUNCTION_LIST 40224
#define CMD_SIGN 40227
#define CMD_OUTPUT_COPY 40228
// Beyond the original command set: Shift+F6 cycles the panes backwards, and
// Close All But This is offered in the File menu for the current tab.
#define CMD_SWITCH_PANE_BACK 40229
#define CMD_CLOSE_OTHER_PAGES 40230

// Private messages of the main window.
#define UM_INSERTTEXT (WM_USER + 1)
#define UM_TESTCLIENTRESULT (WM_USER + 402)

// The dialogs and controls of each subsystem.
#include "resources/api_ids.h"

// WM_COPYDATA code of a path handed over by a second instance.
#define COPYDATA_OPEN_FILE 4404

#include "resources/editing_tools_ids.h"
