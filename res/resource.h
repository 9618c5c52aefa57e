// Resource identifiers shared by the resource script and the application.
#pragma once

#define IDD_CONVERT_DIALOG 102
#define IDI_APP_ICON 128
#define IDC_USER_LIST 1001
#define IDC_COPY_DATA 1002
#define IDC_REVERT 1003
