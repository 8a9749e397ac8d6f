// Identifiers of the script testing and packaging resources. Plain macros
// only: the resource script reads this file too.
#pragma once

// The Sign dialog: the version numbers of a signed copy.
#define IDD_SIGN 121
#define IDC_SIGN_MAJOR 1025
#define IDC_SIGN_MINOR 1039
