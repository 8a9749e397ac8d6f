// How the shell answers the pages' events: the menu bar's states, the Window
// and recent-files menus, the status bar and the main window's title.
#pragma once

#include <string>

class EditorPage;
class PageListener;

PageListener& ShellPageListener();

// The main window's title while the page is current: its name before the
// program's, or the program's alone for an "Untitled" page, so that switching
// scripts and Alt+Tab say which script is in front.
std::wstring MainWindowTitle(const EditorPage* page);
void UpdateMainWindowTitle();
