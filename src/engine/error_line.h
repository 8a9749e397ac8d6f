// The one line an error of a script becomes in the trace: the script's full
// path, its line number in parentheses, ": " and the message, which the
// Output pane's double click turns into a jump to that line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct ChunkPosition {
  int line = 0;
  std::string_view message;  // what follows the position
};

// Lua puts "<chunk id>:<line>: " before the messages it makes; this finds
// that prefix for the given chunk id and splits it off.
std::optional<ChunkPosition> SplitChunkPosition(std::string_view message, std::string_view chunkId);

// "path(line): message", on one line (line ends in the message become spaces).
std::wstring FormatErrorLine(std::wstring_view path, int line, std::wstring_view message);
