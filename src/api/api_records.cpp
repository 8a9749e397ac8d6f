// The records and the walks over them, apart from any file or system call, so
// that the packer built for the build machine shares them.
#include "api/api_database.h"

UserData::~UserData() {
  while (parameters) delete parameters;
}

ApiDatabase::~ApiDatabase() { ReleaseApiDatabase(*this); }

void ForEachFunctionInLoadOrder(const ApiDatabase& database, const std::function<void(UserData&)>& visit) {
  UserData* last = database.FirstFunction();
  if (!last) return;
  while (last->Next()) last = last->Next();
  for (UserData* function = last; function; function = function->Previous()) visit(*function);
}

void ReleaseApiDatabase(ApiDatabase& database) {
  while (database.functions) delete database.functions;
  while (database.constants) delete database.constants;
  database.apiText.reset();
  database.keywordList.reset();
}

bool ConstantExists(const ApiDatabase& database, std::wstring_view name) {
  for (Constant* constant = database.FirstConstant(); constant; constant = constant->Next()) {
    if (constant->name && *constant->name == name) return true;
  }
  return false;
}
