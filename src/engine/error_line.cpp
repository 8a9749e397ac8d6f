#include "engine/error_line.h"

std::optional<ChunkPosition> SplitChunkPosition(std::string_view message, std::string_view chunkId) {
  if (chunkId.empty() || !message.starts_with(chunkId)) return std::nullopt;
  std::string_view rest = message.substr(chunkId.size());
  if (rest.empty() || rest.front() != ':') return std::nullopt;
  rest.remove_prefix(1);
  size_t digits = 0;
  long long line = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9' && digits < 9) {
    line = line * 10 + (rest[digits] - '0');
    ++digits;
  }
  if (digits == 0 || digits >= rest.size() || rest[digits] != ':') return std::nullopt;
  rest.remove_prefix(digits + 1);
  if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return ChunkPosition{static_cast<int>(line), rest};
}

std::wstring FormatErrorLine(std::wstring_view path, int line, std::wstring_view message) {
  std::wstring text(path);
  text += L'(';
  text += std::to_wstring(line);
  text += L"): ";
  for (wchar_t c : message) text += (c == L'\r' || c == L'\n') ? L' ' : c;
  return text;
}
