// Fyx dialog library: the modal questions shared by the main program and the tools.
//
// Each export copies its input into the library's own state before the dialog
// opens, runs the dialog modally over the owner and returns the answer. Texts
// longer than 259 characters are cut at 259.
#pragma once

#include <windows.h>
#include <stdint.h>

#ifdef FYX_BUILDING_FYXASK
#define FYXASK_API extern "C" __declspec(dllexport)
#else
#define FYXASK_API extern "C" __declspec(dllimport)
#endif

// Answer codes shared by the library and the tools.
enum {
    ASK_SKIP = 1,
    ASK_SKIP_ALL = 2,
    ASK_RETRY = 3,
    ASK_CANCEL = 4,
    ASK_OK = 5,
    ASK_OVERWRITE = 6,
    ASK_OVERWRITE_ALL = 7,
    ASK_ALL = 8,
};

// Input block of most exports; what each text means is given per dialog.
struct DialogData {
    HWND owner;
    uint32_t flags;
    wchar_t text0[260];
    wchar_t text1[260];
    wchar_t text2[260];
    wchar_t text3[260];
    wchar_t text4[260];
    wchar_t text5[260];
    wchar_t text6[260];
    wchar_t text7[260];
    wchar_t text8[260];
};

// Output block of the exports that return texts.
struct DialogResult {
    uint32_t flags;
    uint32_t answer;
    wchar_t text[260];
    wchar_t text2[260];
};

// Four-button question; type 1: Retry, Skip, Skip All, Cancel; type 2: Skip,
// Skip All, Retry, Cancel. Returns the pressed button's answer (1..4), 0 for
// another type.
FYXASK_API int FYXASK_Create4BDialogStandard(int type, HWND owner, const wchar_t* title, const wchar_t* label1,
                                             const wchar_t* label2, const wchar_t* text1, const wchar_t* text2);
// Overwrite question: text1/text2 labels, text3/text4 target path and its
// information, text5/text6 source path and its information.
FYXASK_API BOOL FYXASK_CreateFileOverwriteDialog(HWND owner, const DialogData* data, DialogResult* result);
// Copy/move target: text0 title, text1 label, text3 initial target; flags bit 0 / bit 2.
FYXASK_API BOOL FYXASK_CreateCopyDialog(HWND owner, const DialogData* data, DialogResult* result);
// Pack: text1 label, text2 path label, text3 archive name, text4 target directory; flags bits 3, 4.
FYXASK_API BOOL FYXASK_CreatePackDialog(HWND owner, const DialogData* data, DialogResult* result);
// Unpack: target (260 characters, in and out); flags bits 0, 1, 2.
FYXASK_API BOOL FYXASK_CreateUnpackDialog(uint32_t flags, HWND owner, const wchar_t* label, wchar_t* target,
                                          DialogResult* result);
// Password: text0 title, text3/text4 archive and file texts.
FYXASK_API BOOL FYXASK_CreateEnterPasswordDialog(HWND owner, const DialogData* data, DialogResult* result);
// Archive volume: text0 title, text3 the volume's file name.
FYXASK_API BOOL FYXASK_CreateSelectArchiveVolumeDialog(HWND owner, const DialogData* data, DialogResult* result);
// Extract and execute: text1 archive, text2 entry.
FYXASK_API BOOL FYXASK_CreateExtractCommandDialog(HWND owner, const DialogData* data, DialogResult* result);
FYXASK_API const wchar_t* FYXASK_GetVersion(void);
