// The lines that the editor itself writes to the Output pane: what the test
// client did with a script and how the screen reader answered a reload. Each
// such line goes through here, and only through here: it is also announced,
// so that a screen reader speaks the outcome of a save or a reload without
// the user leaving the script (traced lines from the screen reader do not
// come this way and are not announced).
#pragma once

#include <string_view>

#include "scripting/output_pane.h"

template <typename... Args>
void ReportOutput(std::wstring_view format, const Args&... args) {
  OutputAnnounce(format, args...);
}
