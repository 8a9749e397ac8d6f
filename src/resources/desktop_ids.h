// Identifiers of the Options and About dialogs and their controls. Shared by
// the resource script and the code, so it holds plain macros only.
#pragma once

#define IDD_ABOUT 117
#define IDD_OPTIONS 118

// About: the name and version, and the copyright line.
#define IDC_ABOUT_VERSION 1032
#define IDC_ABOUT_COPYRIGHT 1033

// Options: the list of settings, the label that names it, Restore Defaults.
#define IDC_OPTIONS_LIST 1036
#define IDC_OPTIONS_LIST_LABEL 1037
#define IDC_OPTIONS_RESTORE_DEFAULTS 1038
