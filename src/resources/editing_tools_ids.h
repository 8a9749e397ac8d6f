// Dialogs and controls of the editing tools: Find, Replace and Go To Line.
// Shared by the resource script and the code, so it holds plain macros only.
#pragma once

#define IDD_FIND 108
#define IDD_GOTO_LINE 110
#define IDD_REPLACE 120

// Find and Replace share the ids of the controls they both have.
#define IDC_FIND_TEXT 222
#define IDC_FIND_REPLACEMENT 231
#define IDC_FIND_WHOLE_WORD 232
#define IDC_FIND_MATCH_CASE 233
#define IDC_FIND_UP 234
#define IDC_FIND_DOWN 235
#define IDC_FIND_REPLACE 236
#define IDC_FIND_REPLACE_ALL 237
#define IDC_FIND_REPLACE_IN_SELECTION 238
#define IDC_FIND_WRAP_AROUND 240
#define IDC_FIND_TEXT_LABEL 40213
#define IDC_FIND_DIRECTION 40214
#define IDC_FIND_REPLACEMENT_LABEL 40220

#define IDC_GOTO_LINE 1020
#define IDC_GOTO_LINE_LABEL 1021
