// The tab control's tooltips and its context menu.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "base/handles.h"

// WM_NOTIFY from the tab controls.
void OnTabTooltip(NMTTDISPINFOW& info);
void OnTabRightClick();

// The tab context menu for the tab with the given label, at a screen point.
void ShowTabMenu(int x, int y, const std::wstring& label);
UniqueMenu BuildTabMenu(const std::wstring& label);
