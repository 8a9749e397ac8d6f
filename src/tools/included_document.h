// Scripts that a line includes ("require" and "System.Include"), and opening
// them from beside the current script or along the search path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class EditorPage;

// The name a script line includes, as 8-bit text; none when the line
// includes nothing. The line is trimmed of every byte outside "!" to "}";
// then "require " or "System.Include" (either case) must start it. A name in
// double quotes is taken without them; an empty name is none.
std::optional<std::string> IncludedName(std::string_view line);

// The file a folder would hold for the name: the folder, a backslash unless
// it ends with one, the name, and ".lua" when the name holds no dot.
std::wstring IncludedPathIn(std::wstring_view folder, std::string_view name);

// Opens the named script into a new page from the page's folder, or else
// from the first folder of the "SearchPath" setting (folders separated by
// "|") that holds it. "Unable to open file." when none does; nothing at all
// for a page that has no file.
void OpenIncludedDocument(EditorPage& page, std::string_view name);
