// The main program's delete dialog: template and controls.
#pragma once

#define IDD_DELETE 444
#define IDC_DELETE_QUESTION 1029
#define IDC_DELETE_GROUP 1034
#define IDC_DELETE_RECYCLE 1030
#define IDC_DELETE_HIDDEN 1031
#define IDC_DELETE_READONLY 1032
#define IDC_DELETE_ERRORS 1033
