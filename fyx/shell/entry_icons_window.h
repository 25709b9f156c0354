// The row icons' side of the main window.
#pragma once

#include <windows.h>

#include "panel.h"

const UINT ICON_WARMUP_DELAY_MS = 2000;

// After the panels exist and before they are read; Stop before they go.
void EntryIconsWindowStart(HWND window);
void EntryIconsWindowStop();
// The configuration's shell icon options.
void EntryIconsTakeSettings();
// The part of a panel's list where the icons stand, in window coordinates.
RECT EntryIconsColumn(int side);
// After a panel's list has been drawn: the warm-up timer or a second paint.
void EntryIconsAfterPaint(HWND window, Panel* panel);
// Window procedure of the panels' message windows ("lwid", "rwid").
LRESULT CALLBACK IconTriggerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
