// Resource identifiers of the dialog library: templates and their controls.
#pragma once

// Templates, by the numbers callers and tests know them by.
#define IDD_FOUR_BUTTONS 129
#define IDD_UNPACK 130
#define IDD_OVERWRITE 132
#define IDD_PASSWORD 133
#define IDD_VOLUME 134
#define IDD_COPY 135
#define IDD_PACK 136
#define IDD_EXTRACT 137

// Controls shared by the templates.
#define IDC_BUTTON1 1000
#define IDC_BUTTON2 1001
#define IDC_BUTTON3 1002
#define IDC_BUTTON4 1003
#define IDC_LABEL1 1004
#define IDC_LABEL2 1005
#define IDC_TEXT1 1006
#define IDC_TEXT2 1007
#define IDC_EDIT 1008
#define IDC_CHECK1 1009
#define IDC_CHECK2 1010
#define IDC_CHECK3 1011
#define IDC_INFO1 1010
#define IDC_INFO2 1011
#define IDC_INFO3 1012
#define IDC_INFO4 1013
#define IDC_EDIT2 1011
#define IDC_ALL 1014
#define IDC_BROWSE 1016
// The caller's label of the copy, pack and unpack dialogs.
#define IDC_PROMPT 1020

// Overwrite question and password buttons that carry plain numbers.
#define IDC_SKIP 3
#define IDC_SKIP_ALL 4
#define IDC_CANCEL_OVERWRITE 5
