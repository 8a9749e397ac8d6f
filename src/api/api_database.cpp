#include "api/api_database.h"

#include <cwchar>
#include <unordered_set>

#include "api/api_data_file.h"
#include "base/file_reader.h"
#include "base/text_helpers.h"

UserData::~UserData() {
  while (parameters) delete parameters;
}

ApiDatabase::~ApiDatabase() { ReleaseApiDatabase(*this); }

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

void LoadApiDataFile(ApiDatabase& database, const std::wstring& path) {
  database.apiText.reset();
  std::string bytes;
  if (ReadWholeFile(path, kApiDataMaxFile, bytes, FILE_SHARE_READ) != ReadOutcome::Read || bytes.empty()) return;
  database.apiText = DecodeApiText(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

namespace {

enum Tag { kHead, kDescription, kPrototype, kParameter, kParameterDescription, kPossibleValues, kReturn, kConstant,
           kConstantDescription, kTagCount };

int TagOf(wchar_t first, wchar_t second) {
  switch (first) {
    case L'H':
      return second == L'D' ? kHead : kTagCount;
    case L'D':
      return second == L'S' ? kDescription : kTagCount;
    case L'P':
      switch (second) {
        case L'T':
          return kPrototype;
        case L'A':
          return kParameter;
        case L'D':
          return kParameterDescription;
        case L'P':
          return kPossibleValues;
        default:
          return kTagCount;
      }
    case L'R':
      return second == L'D' ? kReturn : kTagCount;
    case L'C':
      return second == L'N' ? kConstant : second == L'D' ? kConstantDescription : kTagCount;
    default:
      return kTagCount;
  }
}

class ApiTextParser {
 public:
  ApiTextParser(ApiDatabase& database, const IgnoredLineSink& ignored) : database_(database), ignored_(ignored) {
    for (Constant* c = database.FirstConstant(); c; c = c->Next()) {
      lastConstant_ = c;
      if (c->name) constantNames_.insert(*c->name);
    }
  }

  void Line(size_t number, std::wstring_view line) {
    const TaggedLine tagged = ClassifyApiLine(line);
    const std::wstring_view value = tagged.value;
    switch (tagged.tag) {
      case kHead:
        function_ = new UserData(&database_.functions);
        function_->name = std::wstring(value);
        parameter_ = nullptr;
        lastParameter_ = nullptr;
        return;
      case kDescription:
        if (HasFunction(number)) function_->description = std::wstring(value);
        return;
      case kPrototype:
        if (HasFunction(number)) function_->prototype = std::wstring(value);
        return;
      case kParameter:
        if (!HasFunction(number)) return;
        ++function_->parameterCount;
        parameter_ = lastParameter_ ? new Parameter(static_cast<List*>(lastParameter_))
                                    : new Parameter(&function_->parameters);
        parameter_->name = std::wstring(value);
        lastParameter_ = parameter_;
        return;
      case kParameterDescription:
        if (HasParameter(number)) parameter_->description = std::wstring(value);
        return;
      case kPossibleValues:
        if (HasParameter(number)) parameter_->possibleValues = std::wstring(value);
        return;
      case kReturn:
        if (HasFunction(number)) function_->returnDescription = std::wstring(value);
        return;
      case kConstant:
        AddConstant(number, value);
        return;
      case kConstantDescription:
        if (rejected_) {
          Ignore(number, IgnoredLine::DescriptionOfDroppedConstant);
        } else if (!constant_) {
          Ignore(number, IgnoredLine::NoConstant);
        } else {
          constant_->description = std::wstring(value);
        }
        return;
      default:
        Ignore(number, IgnoredLine::NoTag);
        return;
    }
  }

 private:
  void Ignore(size_t number, IgnoredLine why) {
    if (ignored_) ignored_(number, why);
  }
  bool HasFunction(size_t number) {
    if (!function_) Ignore(number, IgnoredLine::NoFunction);
    return function_ != nullptr;
  }
  bool HasParameter(size_t number) {
    if (!parameter_) Ignore(number, function_ ? IgnoredLine::NoParameter : IgnoredLine::NoFunction);
    return parameter_ != nullptr;
  }
  void AddConstant(size_t number, std::wstring_view name) {
    // A name already taken drops the line and the descriptions after it, so
    // the first constant of a name keeps its own.
    if (name.empty() || constantNames_.contains(name)) {
      Ignore(number, name.empty() ? IgnoredLine::EmptyConstant : IgnoredLine::DuplicateConstant);
      rejected_ = true;
      return;
    }
    constant_ = lastConstant_ ? new Constant(static_cast<List*>(lastConstant_)) : new Constant(&database_.constants);
    constant_->name = std::wstring(name);
    // The record's own text: it stays where it is for as long as the record.
    constantNames_.insert(*constant_->name);
    lastConstant_ = constant_;
    rejected_ = false;
  }

  ApiDatabase& database_;
  const IgnoredLineSink& ignored_;
  UserData* function_ = nullptr;
  Parameter* parameter_ = nullptr;
  Parameter* lastParameter_ = nullptr;
  Constant* constant_ = nullptr;
  Constant* lastConstant_ = nullptr;
  bool rejected_ = false;
  // The names of the constants, for the duplicate test of every "CN|" line.
  std::unordered_set<std::wstring_view> constantNames_;
};

}  // namespace

TaggedLine ClassifyApiLine(std::wstring_view line) {
  int best = kTagCount;
  size_t valueStart = 0;
  for (size_t bar = line.find(L'|', 2); bar != std::wstring_view::npos; bar = line.find(L'|', bar + 1)) {
    const int tag = TagOf(line[bar - 2], line[bar - 1]);
    // The earliest occurrence of the tag that comes first in the order wins.
    if (tag < best) {
      best = tag;
      valueStart = bar + 1;
      if (tag == kHead) break;
    }
  }
  if (best == kTagCount) return {};
  return {best, line.substr(valueStart)};
}

void ParseApiTextInto(ApiDatabase& database, std::wstring_view text, const IgnoredLineSink& ignored) {
  ApiTextParser parser(database, ignored);
  const size_t length = text.size();
  size_t position = 0;
  size_t number = 1;
  while (position < length) {
    // A line ends at its first CR; the unit after the CR (its LF) is skipped.
    const size_t end = text.find(L'\r', position);
    if (end == std::wstring_view::npos) {
      parser.Line(number, text.substr(position));
      break;
    }
    parser.Line(number, text.substr(position, end - position));
    position = end + 2;
    ++number;
  }
}

void ParseApiText(ApiDatabase& database, const IgnoredLineSink& ignored) {
  if (database.apiText) ParseApiTextInto(database, *database.apiText, ignored);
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

void ForEachFunctionInLoadOrder(const ApiDatabase& database, const std::function<void(UserData&)>& visit) {
  UserData* last = database.FirstFunction();
  if (!last) return;
  while (last->Next()) last = last->Next();
  for (UserData* function = last; function; function = function->Previous()) visit(*function);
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

void ReleaseApiDatabase(ApiDatabase& database) {
  while (database.functions) delete database.functions;
  while (database.constants) delete database.constants;
  database.apiText.reset();
  database.keywordList.reset();
}

const std::wstring* FindPrototype(const ApiDatabase& database, std::string_view word) {
  const std::wstring name = WideFromAnsi(word);
  for (UserData* function = database.FirstFunction(); function; function = function->Next()) {
    if (function->name == name && function->prototype) return &*function->prototype;
  }
  return nullptr;
}

bool ConstantExists(const ApiDatabase& database, std::wstring_view name) {
  for (Constant* constant = database.FirstConstant(); constant; constant = constant->Next()) {
    if (constant->name && *constant->name == name) return true;
  }
  return false;
}
