#include "api/api_list_boxes.h"

#include "api/api_matching.h"
#include "base/text_helpers.h"

namespace {

// Measures the entries with the list box's own font.
class TextMeasure {
 public:
  explicit TextMeasure(HWND listBox) : window_(listBox), dc_(::GetDC(listBox)) {
    if (!dc_) return;
    if (auto font = reinterpret_cast<HFONT>(::SendMessageW(listBox, WM_GETFONT, 0, 0)))
      previousFont_ = ::SelectObject(dc_, font);
  }
  ~TextMeasure() {
    if (!dc_) return;
    if (previousFont_) ::SelectObject(dc_, previousFont_);
    ::ReleaseDC(window_, dc_);
  }
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;

  int Width(std::wstring_view text) const {
    SIZE size{};
    if (!dc_ || !::GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size)) return 0;
    return size.cx;
  }

 private:
  HWND window_;
  HDC dc_;
  HGDIOBJ previousFont_ = nullptr;
};

// The list is drawn once, after it is filled.
class RedrawSuspended {
 public:
  explicit RedrawSuspended(HWND window) : window_(window) { ::SendMessageW(window_, WM_SETREDRAW, FALSE, 0); }
  ~RedrawSuspended() {
    ::SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(window_, nullptr, TRUE);
  }
  RedrawSuspended(const RedrawSuspended&) = delete;
  RedrawSuspended& operator=(const RedrawSuspended&) = delete;

 private:
  HWND window_;
};

bool AddEntry(HWND listBox, const std::wstring& text, List* record) {
  const LRESULT index = ::SendMessageW(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (index < 0) return false;
  ::SendMessageW(listBox, LB_SETITEMDATA, index, reinterpret_cast<LPARAM>(record));
  return true;
}

// How many characters of a member filter the entries leave out: up to and
// including its last ".", or all of it.
size_t MemberPrefixLength(std::wstring_view filter) {
  const size_t dot = filter.rfind(L'.');
  return dot == std::wstring_view::npos ? filter.size() : dot + 1;
}

}  // namespace

int FillFunctionListBox(HWND listBox, const ApiDatabase& database, std::optional<std::wstring_view> filter,
                        FunctionListMode mode) {
  ::SendMessageW(listBox, LB_RESETCONTENT, 0, 0);
  bool added = false;
  int widest = 0;
  {
    RedrawSuspended quiet(listBox);
    const bool member = mode == FunctionListMode::Member;
    // Only a member list is sized to its entries.
    std::optional<TextMeasure> measure;
    if (member) measure.emplace(listBox);
    const std::wstring_view memberFilter = filter.value_or(std::wstring_view());
    const size_t cut = MemberPrefixLength(memberFilter);
    ForEachFunctionInLoadOrder(database, [&](UserData& function) {
      if (!function.name) return;
      const std::wstring& name = *function.name;
      std::wstring shown;
      if (member) {
        if (!StartsWithNoCase(memberFilter, name)) return;
        shown = name.substr(cut);
      } else if (!filter) {
        shown = name;
      } else {
        if (function.isUserDefined || !ContainsNoCase(name, *filter)) return;
        shown = name;
      }
      if (!AddEntry(listBox, shown, &function)) return;
      added = true;
      if (measure) widest = std::max(widest, measure->Width(shown));
    });
  }
  ::SendMessageW(listBox, LB_SETCURSEL, 0, 0);
  if (mode == FunctionListMode::Search) return added ? 1 : 0;
  if (widest > 0) return widest + ::GetSystemMetrics(SM_CXVSCROLL);
  return added ? 1 : 0;
}

int FillConstantListBox(HWND listBox, const ApiDatabase& database, std::optional<std::wstring_view> filter) {
  ::SendMessageW(listBox, LB_RESETCONTENT, 0, 0);
  int widest = 0;
  {
    RedrawSuspended quiet(listBox);
    TextMeasure measure(listBox);
    for (Constant* constant = database.FirstConstant(); constant; constant = constant->Next()) {
      if (!constant->name) continue;
      if (filter && !StartsWithNoCase(*filter, *constant->name)) continue;
      if (AddEntry(listBox, *constant->name, constant)) widest = std::max(widest, measure.Width(*constant->name));
    }
  }
  return widest;
}

List* ListBoxRecord(HWND listBox, int index) {
  if (index < 0) return nullptr;
  const LRESULT data = ::SendMessageW(listBox, LB_GETITEMDATA, index, 0);
  if (data == LB_ERR) return nullptr;
  return reinterpret_cast<List*>(data);
}
