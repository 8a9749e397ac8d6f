// Identifiers of the script API assistance's resources: the Insert Function
// dialog and its controls. Plain macros only.
#pragma once

#define IDD_INSERT_FUNCTION 113
#define IDC_INSERT_SEARCH 1025
#define IDC_INSERT_FUNCTIONS 1026
#define IDC_INSERT_PARAMETERS 1028
#define IDC_INSERT_DETAILS 1029
#define IDC_INSERT_PARAMETER_DESCRIPTION 1030
#define IDC_INSERT_PARAMETER_NAME 1031
