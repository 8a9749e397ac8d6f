#include "config/options_rows.h"

#include "base/text_format.h"
#include "config/editor_styling.h"

namespace {

constexpr NamedColour kNamedColours[] = {
    {TextId::TINTREL_COLOURS_BLACK, RGB(0, 0, 0)},       {TextId::TINTREL_COLOURS_NAVY, RGB(0, 0, 128)},
    {TextId::TINTREL_COLOURS_GREEN, RGB(0, 128, 0)},     {TextId::TINTREL_COLOURS_TEAL, RGB(0, 128, 128)},
    {TextId::TINTREL_COLOURS_RED, RGB(128, 0, 0)},       {TextId::TINTREL_COLOURS_PURPLE, RGB(128, 0, 128)},
    {TextId::TINTREL_COLOURS_GOLD, RGB(128, 128, 0)},    {TextId::TINTREL_COLOURS_SILVER, RGB(192, 192, 192)},
    {TextId::TINTREL_COLOURS_GREY, RGB(128, 128, 128)},  {TextId::TINTREL_COLOURS_BLUE, RGB(0, 0, 255)},
    {TextId::TINTREL_COLOURS_LIME, RGB(0, 255, 0)},      {TextId::TINTREL_COLOURS_CYAN, RGB(0, 255, 255)},
    {TextId::TINTREL_COLOURS_BRIGHTRED, RGB(255, 0, 0)}, {TextId::TINTREL_COLOURS_MAGENTA, RGB(255, 0, 255)},
    {TextId::TINTREL_COLOURS_YELLOW, RGB(255, 255, 0)},  {TextId::TINTREL_COLOURS_WHITE, RGB(255, 255, 255)},
};
static_assert(std::size(kNamedColours) == kCustomColourChoice);

constexpr wchar_t kBackgroundSuffix[] = L" Background";

// The text up to the end of its third non-empty comma-separated piece, so
// that the settings' own colour reader, which wants exactly three, reads the
// first three of a longer list.
std::wstring_view FirstThreePieces(std::wstring_view text) {
  int pieces = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(L',', start);
    if (end == std::wstring_view::npos) end = text.size();
    if (end > start && ++pieces == 3) return text.substr(0, end);
    start = end + 1;
  }
  return text;
}

}  // namespace

std::span<const NamedColour> NamedColours() { return kNamedColours; }

const std::wstring& ColourChoiceName(int choice) {
  if (choice >= 0 && choice < kCustomColourChoice) return Text(kNamedColours[choice].name);
  return Text(TextId::TINTREL_COLOURS_CUSTOM);
}

std::optional<COLORREF> CellColour(std::wstring_view text) { return ParseColour(FirstThreePieces(text)); }

std::optional<int> NamedColourIndex(COLORREF colour) {
  for (int i = 0; i < kCustomColourChoice; ++i) {
    if (kNamedColours[i].colour == colour) return i;
  }
  return std::nullopt;
}

std::wstring ColourCellText(COLORREF colour) {
  return FormatWide(L"%d,%d,%d", GetRValue(colour), GetGValue(colour), GetBValue(colour)).value_or(L"");
}

bool IsBackgroundKey(std::wstring_view key) {
  const std::wstring_view suffix = kBackgroundSuffix;
  return key.size() >= suffix.size() && key.substr(key.size() - suffix.size()) == suffix;
}

COLORREF UncolouredStyleColour(const std::wstring& settingsFile, bool background) {
  const std::wstring stored =
      ReadSettingText(settingsFile, L"Editor", background ? L"FontColor Background" : L"FontColor Foreground");
  if (const std::optional<COLORREF> colour = ParseColour(stored)) return *colour;
  return ::GetSysColor(background ? COLOR_WINDOW : COLOR_WINDOWTEXT);
}

ColourSelection SelectionForCell(std::wstring_view text, COLORREF withoutNumbers) {
  const COLORREF colour = CellColour(text).value_or(withoutNumbers);
  if (const std::optional<int> named = NamedColourIndex(colour)) return {*named, std::nullopt};
  return {kCustomColourChoice, colour};
}

std::wstring ShownValue(const SettingDef& row, const std::wstring& stored) {
  return stored.empty() ? std::wstring(row.defaultValue) : stored;
}

std::wstring ValueToWrite(std::wstring value) {
  if (value.size() > 1 && (value.back() == L'\n' || value.back() == L'\r')) value.pop_back();
  return value;
}
