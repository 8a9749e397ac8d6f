// The parser of the API text: plain code over UTF-16 units, shared with the
// packer built for the build machine.
#include "api/api_database.h"

#include <unordered_set>

namespace {

enum Tag {
  kHead,
  kDescription,
  kPrototype,
  kParameter,
  kParameterDescription,
  kPossibleValues,
  kReturn,
  kConstant,
  kConstantDescription,
  kTagCount
};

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
        parameter_ =
            lastParameter_ ? new Parameter(static_cast<List*>(lastParameter_)) : new Parameter(&function_->parameters);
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
