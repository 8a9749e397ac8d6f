#include "api/api_assistance.h"

#include <memory>

#include "api/completion.h"
#include "api/insert_function_dialog.h"
#include "config/editor_styling.h"

namespace {

std::unique_ptr<ApiDatabase>& Database() {
  static std::unique_ptr<ApiDatabase> database;
  return database;
}

std::wstring InFolder(const std::wstring& folder, const wchar_t* name) {
  if (!folder.empty() && folder.back() == L'\\') return folder + name;
  return folder + L"\\" + name;
}

}  // namespace

ApiDatabase* Api() { return Database().get(); }

void LoadApiAssistance(const std::wstring& folder) {
  ReleaseApiAssistance();
  auto database = std::make_unique<ApiDatabase>();
  LoadApiDataFile(*database, InFolder(folder, L"APIData.dat"));
  ParseApiText(*database);
  LoadUserFunctions(*database, InFolder(folder, L"APIUser.txt"));
  BuildKeywordList(*database);
  Database() = std::move(database);
  SetApiKeywordSource([]() -> std::optional<std::string> {
    const ApiDatabase* loaded = Api();
    if (!loaded) return std::nullopt;
    return loaded->keywordList;
  });
}

void ReleaseApiAssistance() {
  CloseInsertFunctionDialog();
  CloseEveryPopupList();
  SetApiKeywordSource({});
  if (Database()) ReleaseApiDatabase(*Database());
  Database().reset();
}
