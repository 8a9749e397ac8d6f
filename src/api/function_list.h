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

// Rebuilds the entries from the page's text, then selects the caret's entry,
// so that a large script is shown and takes keys without waiting for its
// list: a long list is given its first entries at once and the rest on the
// list's timer, a share each time the program waits for input; a text of a
// megabyte or more is scanned at the timer's first tick (or earlier, before
// its text changes or anything needs the list), and until then the list holds
// nothing of another page. Once the text is scanned, the entries up to the
// selected one are always in place, so the list shows the right text.
void RefreshFunctionList(EditorPage& page);
// Scans a text still waiting and adds every entry still waiting, at once.
// Whatever needs the whole list calls this first: choosing an entry and
// giving the list the focus (both done here), and any other part of the
// program that reads its entries or its text (CB_FINDSTRING, CB_GETLBTEXT,
// CB_GETCOUNT, GetWindowTextW).
void CompleteFunctionList();
// The full text of the first entry that begins with the word (ANSI, letter
// case ignored, as the list itself finds entries); none without one. The
// list is completed first.
std::optional<std::wstring> FunctionListEntryStartingWith(const std::string& word);
// The text the list shows: its selected entry, once the list is complete.
std::wstring FunctionListShownText();
// True when the list holds every entry of its last refresh.
bool IsFunctionListComplete();
// Selects the entry of the function that holds the page's caret (once a text
// still waiting is scanned).
void SyncFunctionList(EditorPage& page);
// The definition line of each entry of the list, in list order, including
// those still waiting to be added.
std::span<const long long> ListedFunctionLines();
// The drop-down closed: the current page goes to the selected definition.
void OnFunctionListCloseUp();
// Gives the list the keyboard focus, with every entry in it.
void FocusFunctionList();

// Keeps the list in step with the current page.
PageListener& FunctionListPageListener();
