// The toolbar's list of the functions defined in the current script.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct FunctionDefinition {
  std::string text;   // the rest of the line after "function "
  int line;           // counted from 0

  bool operator==(const FunctionDefinition&) const = default;
};

// The definitions listed for a script's text.
std::vector<FunctionDefinition> FindFunctionDefinitions(std::string_view text);

void RefreshFunctionList(HWND editor);
// The definition line of each entry of the list, in list order.
std::span<const long long> ListedFunctionLines();
void OnFunctionListCloseUp();
void FocusFunctionList();
// Opens the drop-down on the arrow keys.
void SubclassFunctionList(HWND functionList);
