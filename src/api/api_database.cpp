#include "api/api_database.h"

#include <cwchar>

#include "api/api_data_file.h"
#include "base/file_reader.h"
#include "base/text_helpers.h"

void LoadApiDataFile(ApiDatabase& database, const std::wstring& path) {
  database.apiText.reset();
  std::string bytes;
  if (ReadWholeFile(path, kApiDataMaxFile, bytes, FILE_SHARE_READ) != ReadOutcome::Read || bytes.empty()) return;
  database.apiText =
      DecodeApiText(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void ParseUserFunctions(ApiDatabase& database, std::string_view bytes) {
  size_t position = 0;
  while (position < bytes.size()) {
    const size_t cr = bytes.find('\r', position);
    const size_t end = cr == std::string_view::npos ? bytes.size() : cr;
    const std::string_view line = bytes.substr(position, end - position);
    position = end + 2;

    auto* function = new UserData(&database.functions);
    function->isUserDefined = 1;
    const size_t open = line.find('(');
    function->name = WideFromAnsi(line.substr(0, open));
    function->prototype = WideFromAnsi(line);
    if (open == std::string_view::npos) continue;
    std::string_view list = line.substr(open + 1);
    if (!list.empty() && list.back() == ')') list.remove_suffix(1);
    // Empty pieces (two commas in a row, a comma at either end) give no
    // parameter; the others are kept untrimmed.
    Parameter* last = nullptr;
    size_t start = 0;
    for (;;) {
      const size_t comma = list.find(',', start);
      const std::string_view piece = list.substr(start, comma == std::string_view::npos ? comma : comma - start);
      if (!piece.empty()) {
        last = last ? new Parameter(static_cast<List*>(last)) : new Parameter(&function->parameters);
        last->name = WideFromAnsi(piece);
        ++function->parameterCount;
      }
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
}

void LoadUserFunctions(ApiDatabase& database, const std::wstring& path) {
  // The user's own list is a few lines; anything as large as the shipped
  // database is not one.
  std::string bytes;
  if (ReadWholeFile(path, kApiDataMaxPayload, bytes, FILE_SHARE_READ) != ReadOutcome::Read) return;
  ParseUserFunctions(database, bytes);
}

void BuildKeywordList(ApiDatabase& database) {
  std::string list;
  ForEachFunctionInLoadOrder(database, [&](UserData& function) {
    if (!function.name) return;
    list += AnsiFromWide(*function.name);
    list += ' ';
  });
  database.keywordList = std::move(list);
}

const std::wstring* FindPrototype(const ApiDatabase& database, std::string_view word) {
  const std::wstring name = WideFromAnsi(word);
  for (UserData* function = database.FirstFunction(); function; function = function->Next()) {
    if (function->name == name && function->prototype) return &*function->prototype;
  }
  return nullptr;
}
