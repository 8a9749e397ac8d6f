// The API database: the functions of the screen reader's scripting interface
// (from "APIData.dat") and the user's own (from "APIUser.txt"), their
// parameters, the named constants, and the keyword list of the function names.
//
// Records are kept in the program's intrusive lists. `functions` runs from the
// newest record to the oldest; a function's parameters and the constants are
// in file order. Apart from a parameter's `value`, which the Insert Function
// dialog writes, the database does not change once it is loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "documents/list.h"

using OptionalText = std::optional<std::wstring>;

class Parameter : public List {
 public:
  using List::List;
  Parameter* Next() const { return static_cast<Parameter*>(next); }

  OptionalText name;
  OptionalText description;
  OptionalText value;           // last typed in the Insert Function dialog; kept for the run
  OptionalText possibleValues;  // comma-separated values, or a wildcard pattern over constant names
};

class Constant : public List {
 public:
  using List::List;
  Constant* Next() const { return static_cast<Constant*>(next); }

  OptionalText name;
  OptionalText description;
};

class UserData : public List {
 public:
  using List::List;
  ~UserData() override;  // destroys the parameters first
  UserData* Next() const { return static_cast<UserData*>(next); }
  UserData* Previous() const { return static_cast<UserData*>(prev); }
  Parameter* FirstParameter() const { return static_cast<Parameter*>(parameters); }

  OptionalText name;
  OptionalText description;
  OptionalText prototype;
  OptionalText returnDescription;
  int32_t parameterCount = 0;
  List* parameters = nullptr;
  int32_t isUserDefined = 0;
};

struct ApiDatabase {
  ApiDatabase() = default;
  ApiDatabase(const ApiDatabase&) = delete;
  ApiDatabase& operator=(const ApiDatabase&) = delete;
  ~ApiDatabase();

  std::optional<std::string> keywordList;  // ANSI names, each followed by a space
  std::optional<std::wstring> apiText;     // the decoded "APIData.dat"; none when unusable
  List* functions = nullptr;               // UserData, newest first
  List* constants = nullptr;               // Constant, in file order

  UserData* FirstFunction() const { return static_cast<UserData*>(functions); }
  Constant* FirstConstant() const { return static_cast<Constant*>(constants); }
};

// The text of a file's payload up to its first zero unit, or none when the
// file is unusable (see api/api_data_file.h).
std::optional<std::wstring> DecodeApiText(std::span<const uint8_t> file);

// Fills `apiText` from the file; a missing, unreadable or unusable file leaves
// it absent. Nothing is reported.
void LoadApiDataFile(ApiDatabase& database, const std::wstring& path);

// Why the parser passes over a line of the API text.
enum class IgnoredLine {
  NoTag,                         // none of the nine tags
  NoFunction,                    // DS, PT, PA or RD before the first HD
  NoParameter,                   // PD or PP before the function's first PA
  NoConstant,                    // CD before the first CN
  EmptyConstant,                 // CN without a name
  DuplicateConstant,             // CN of a name already taken
  DescriptionOfDroppedConstant,  // CD after a CN that was dropped
};
// Told of each line the parser passes over: its number (from 1) and why.
using IgnoredLineSink = std::function<void(size_t line, IgnoredLine why)>;

// Creates the records described by `apiText` (nothing when it is absent).
void ParseApiText(ApiDatabase& database, const IgnoredLineSink& ignored = {});
// The same for a text given directly.
void ParseApiTextInto(ApiDatabase& database, std::wstring_view text, const IgnoredLineSink& ignored = {});

// The tag of a line of the API text (0 "HD|" ... 8 "CD|", the first of them in
// that order that occurs anywhere in the line) and the text after its first
// occurrence; tag -1 when the line holds none.
struct TaggedLine {
  int tag = -1;
  std::wstring_view value;
};
TaggedLine ClassifyApiLine(std::wstring_view line);
inline constexpr std::wstring_view kApiTags[] = {L"HD|", L"DS|", L"PT|", L"PA|", L"PD|",
                                                 L"PP|", L"RD|", L"CN|", L"CD|"};

// Creates a user record for every line of the file (ANSI, CR LF); a missing
// file adds nothing.
void LoadUserFunctions(ApiDatabase& database, const std::wstring& path);
void ParseUserFunctions(ApiDatabase& database, std::string_view bytes);

// Sets `keywordList`: every function name in load order, each followed by one
// space; the empty text when there is no function.
void BuildKeywordList(ApiDatabase& database);

// Destroys every record and buffer.
void ReleaseApiDatabase(ApiDatabase& database);

// The prototype of the newest function named exactly `word` (ANSI) that has
// one, or none. The text belongs to the database.
const std::wstring* FindPrototype(const ApiDatabase& database, std::string_view word);
bool ConstantExists(const ApiDatabase& database, std::wstring_view name);

// The function records from the oldest to the newest.
void ForEachFunctionInLoadOrder(const ApiDatabase& database, const std::function<void(UserData&)>& visit);
