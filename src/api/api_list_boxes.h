// Filling list boxes with the records of the API database. Every entry
// carries its record as item data (a UserData or a Constant).
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "api/api_database.h"

enum class FunctionListMode {
  Member,  // names beginning with the filter, shown without the filter's part up to its last "."
  Search,  // names containing the filter, ignoring case; user functions only without a filter
};

// Empties the list box and lists the functions in load order, the first entry
// of the list box's own order selected. In member mode the result is the
// widest entry's width plus a scroll bar's (1 when every entry is empty, 0
// when nothing was listed); in search mode 1 when anything was listed, else 0.
int FillFunctionListBox(HWND listBox, const ApiDatabase& database, std::optional<std::wstring_view> filter,
                        FunctionListMode mode);

// Empties the list box and lists the constants whose names begin with the
// filter (all without one), in list order, none selected. The widest entry's
// width, 0 when nothing was listed.
int FillConstantListBox(HWND listBox, const ApiDatabase& database, std::optional<std::wstring_view> filter);

// What a list entry stands for.
List* ListBoxRecord(HWND listBox, int index);
