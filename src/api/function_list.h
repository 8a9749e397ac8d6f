// The toolbar's list of the functions defined in the current script: filled
// from the script's text, following the caret, and going to a chosen
// definition.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class EditorPage;
class PageListener;

struct FunctionDefinition {
  std::string text;  // the rest of the line after "function "
  int line;          // counted from 0

  bool operator==(const FunctionDefinition&) const = default;
};

// The definitions listed for a script's text.
std::vector<FunctionDefinition> FindFunctionDefinitions(std::string_view text);

// Which entry belongs to the caret line (counted from 1), given the zero-based
// definition lines of the entries in increasing order: the entry to select
// (-1 clears the selection), or none to keep the selection.
std::optional<int> FunctionListSelection(std::span<const long long> definitionLines, long long caretLine);

// The list control the shell made for it (a drop-down list on the toolbar).
void AttachFunctionList(HWND functionList);
HWND FunctionListWindow();

// Rebuilds the entries from the page's text, then selects the caret's entry.
void RefreshFunctionList(EditorPage& page);
// Selects the entry of the function that holds the page's caret.
void SyncFunctionList(EditorPage& page);
// The definition line of each entry of the list, in list order.
std::span<const long long> ListedFunctionLines();
// The drop-down closed: the current page goes to the selected definition.
void OnFunctionListCloseUp();
void FocusFunctionList();

// Keeps the list in step with the current page.
PageListener& FunctionListPageListener();
