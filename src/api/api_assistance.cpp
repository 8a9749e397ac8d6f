#include "api/api_assistance.h"

#include <memory>
#include <thread>

#include "api/completion.h"
#include "api/insert_function_dialog.h"
#include "config/editor_styling.h"

namespace {

std::unique_ptr<ApiDatabase>& Database() {
  static std::unique_ptr<ApiDatabase> database;
  return database;
}

// A database being read ahead, and the folder it comes from. The worker
// writes `database` only, and it is read only after the worker has been
// joined.
struct Prefetch {
  // A start-up that ends before the main window takes the database (no
  // window could be made) still waits for the reading at exit.
  ~Prefetch() {
    if (worker.joinable()) worker.join();
  }
  std::wstring folder;
  std::thread worker;
  std::unique_ptr<ApiDatabase> database;
};

Prefetch& Ahead() {
  static Prefetch prefetch;
  return prefetch;
}

std::wstring InFolder(const std::wstring& folder, const wchar_t* name) {
  if (!folder.empty() && folder.back() == L'\\') return folder + name;
  return folder + L"\\" + name;
}

// The start-up steps after the empty database is made: both files, then the
// keyword list. Reads files only; touches no window.
std::unique_ptr<ApiDatabase> ReadDatabase(const std::wstring& folder) {
  auto database = std::make_unique<ApiDatabase>();
  LoadApiDataFile(*database, InFolder(folder, L"APIData.dat"));
  ParseApiText(*database);
  LoadUserFunctions(*database, InFolder(folder, L"APIUser.txt"));
  BuildKeywordList(*database);
  return database;
}

// What was read ahead for the folder, or none.
std::unique_ptr<ApiDatabase> TakePrefetched(const std::wstring& folder) {
  Prefetch& ahead = Ahead();
  if (ahead.worker.joinable()) ahead.worker.join();
  std::unique_ptr<ApiDatabase> database = std::move(ahead.database);
  const bool sameFolder = ahead.folder == folder;
  ahead.folder.clear();
  return sameFolder ? std::move(database) : nullptr;
}

}  // namespace

ApiDatabase* Api() { return Database().get(); }

void PrefetchApiAssistance(const std::wstring& folder) {
  TakePrefetched({});
  Prefetch& ahead = Ahead();
  ahead.folder = folder;
  ahead.worker = std::thread([&ahead, folder] {
    try {
      ahead.database = ReadDatabase(folder);
    } catch (...) {
      // Read again on the user-interface thread, where a fault is reported.
      ahead.database.reset();
    }
  });
}

void LoadApiAssistance(const std::wstring& folder) {
  ReleaseApiAssistance();
  std::unique_ptr<ApiDatabase> database = TakePrefetched(folder);
  Database() = database ? std::move(database) : ReadDatabase(folder);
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
