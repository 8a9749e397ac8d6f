#include "engine/stub_names.h"

#include <algorithm>
#include <optional>

#include "api/api_data_file.h"
#include "api/api_database.h"
#include "engine/engine_files.h"

std::vector<std::wstring> StubNamesOf(std::span<const uint8_t> fileBytes) {
  const std::optional<size_t> room = ApiPayloadRoom(fileBytes);
  if (!room || *room > kLargestApiDataPayload) return {};
  const std::optional<std::wstring> text = DecodeApiText(fileBytes);
  if (!text) return {};
  ApiDatabase database;
  ParseApiTextInto(database, *text);
  std::vector<std::wstring> names;
  ForEachFunctionInLoadOrder(database, [&names](UserData& function) {
    if (function.name && !function.name->empty()) names.push_back(*function.name);
  });
  return names;
}

std::vector<std::wstring> ReadStubNames(const std::wstring& path) {
  const FileReadResult file = ReadWholeFile(path, std::min(kLargestApiDataFile, kApiDataMaxFile));
  if (file.error != FileReadError::kNone) return {};
  return StubNamesOf(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size()));
}
