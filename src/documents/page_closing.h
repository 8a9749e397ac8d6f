// Closing one page with its save prompt, and Close All But This.
#pragma once

// Closes the page of the host's menu tab, asking first when it is modified.
// 0 when the user kept it (cancelled, or the save failed), 1 otherwise.
int ClosePage();
// Closes every page but the one of the menu tab, asking first about each one
// that is modified. False when the user kept them (cancelled, or a save
// failed): then every page is still open.
bool CloseOtherPages();
