// The text of "APIData.dat": its payload decoded as UTF-16 units. Apart from
// any file or window, so that the script engine decodes the database with
// the editor's own code.
#include <cwchar>

#include "api/api_data_file.h"
#include "api/api_database.h"

static_assert(sizeof(wchar_t) == 2, "the payload is UTF-16 text");

std::optional<std::wstring> DecodeApiText(std::span<const uint8_t> file) {
  const std::optional<size_t> room = ApiPayloadRoom(file);
  if (!room) return std::nullopt;
  // The payload is decoded straight into the text's own storage, zero-filled
  // with room for a terminating zero unit after it, also when its size is odd.
  std::wstring text((*room + 2 + 1) / sizeof(wchar_t), L'\0');
  DecodeApiPayload(file, std::span<uint8_t>(reinterpret_cast<uint8_t*>(text.data()), *room));
  text.resize(std::wcslen(text.c_str()));
  return text;
}
