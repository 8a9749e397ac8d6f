#include "config/settings_store.h"

#include <algorithm>
#include <utility>

#include "base/text_format.h"
#include "base/text_helpers.h"
#include "config/settings_encoding.h"

namespace {

constexpr wchar_t kEditor[] = L"Editor";
constexpr wchar_t kSyntax[] = L"Syntax Highlighting";

constexpr SettingDef kSettings[] = {
    {kEditor, L"FontColor", L"", SettingKind::Text},
    {kEditor, L"FontStyle", L"Courier New", SettingKind::Text},
    {kEditor, L"FontSize", L"11", SettingKind::Text},
    {kEditor, L"SearchPath", L"", SettingKind::Text},
    {kEditor, L"TabSize", L"2", SettingKind::Text},
    {kEditor, L"AutoComplete", L"ON", SettingKind::OnOff},
    {kEditor, L"Syntax Highlighting", L"ON", SettingKind::OnOff},
    {kEditor, L"Line Numbers", L"ON", SettingKind::OnOff},
    {kSyntax, L"Block Comment Foreground", L"0,128,0", SettingKind::Colour},
    {kSyntax, L"Block Comment Background", L"208,240,240", SettingKind::Colour},
    {kSyntax, L"Line Comment Foreground", L"0,128,0", SettingKind::Colour},
    {kSyntax, L"Line Comment Background", L"", SettingKind::Colour},
    {kSyntax, L"Document Comment Foreground", L"0,128,0", SettingKind::Colour},
    {kSyntax, L"Document Comment Background", L"", SettingKind::Colour},
    {kSyntax, L"Number Foreground", L"0,128,128", SettingKind::Colour},
    {kSyntax, L"Number Background", L"", SettingKind::Colour},
    {kSyntax, L"Keyword Foreground", L"0,0,128", SettingKind::Colour},
    {kSyntax, L"Keyword Background", L"", SettingKind::Colour},
    {kSyntax, L"Keyword2 Foreground", L"0,0,128", SettingKind::Colour},
    {kSyntax, L"Keyword2 Background", L"", SettingKind::Colour},
    {kSyntax, L"Keyword3 Foreground", L"0,0,128", SettingKind::Colour},
    {kSyntax, L"Keyword3 Background", L"", SettingKind::Colour},
    {kSyntax, L"Keyword4 Foreground", L"0,0,128", SettingKind::Colour},
    {kSyntax, L"Keyword4 Background", L"", SettingKind::Colour},
    {kSyntax, L"Velmora Functions Foreground", L"0,0,0", SettingKind::Colour},
    {kSyntax, L"Velmora Functions Background", L"255,255,192", SettingKind::Colour},
    {kSyntax, L"String Foreground", L"128,0,128", SettingKind::Colour},
    {kSyntax, L"String Background", L"", SettingKind::Colour},
    {kSyntax, L"String End Of Line Foreground", L"128,0,128", SettingKind::Colour},
    {kSyntax, L"String End Of Line Background", L"", SettingKind::Colour},
    {kSyntax, L"Preprocessor Foreground", L"0,0,0", SettingKind::Colour},
    {kSyntax, L"Preprocessor Background", L"", SettingKind::Colour},
    {kSyntax, L"Operator Foreground", L"0,0,0", SettingKind::Colour},
    {kSyntax, L"Operator Background", L"", SettingKind::Colour},
    {kSyntax, L"Identifier Foreground", L"0,0,0", SettingKind::Colour},
    {kSyntax, L"Identifier Background", L"", SettingKind::Colour},
    {kSyntax, L"Character Foreground", L"128,0,128", SettingKind::Colour},
    {kSyntax, L"Character Background", L"", SettingKind::Colour},
};

std::wstring& StoredSettingsPath() {
  static std::wstring path;
  return path;
}

}  // namespace

std::span<const SettingDef> SettingsTable() { return kSettings; }

const std::wstring& SettingsPath() { return StoredSettingsPath(); }
void SetSettingsPath(std::wstring path) { StoredSettingsPath() = std::move(path); }

std::wstring ChooseSettingsPath(const std::wstring& exePath, bool isVistaOrLater,
                                const std::wstring& localAppDataFolder,
                                const std::function<bool(const std::wstring&)>& isExistingFile) {
  auto folder = FolderOf(exePath);
  if (isVistaOrLater && folder) {
    auto leafStart = folder->rfind(L'\\');
    // An executable directly in a drive root has no folder name to use for
    // the per-user location; it then keeps its settings beside itself.
    if (leafStart != std::wstring_view::npos) {
      std::wstring_view leaf = folder->substr(leafStart);
      if (auto candidate = FormatWide(L"%s\\Velmora%s\\ScriptEditor.ini", localAppDataFolder, leaf);
          candidate && isExistingFile(*candidate))
        return *candidate;
    }
  }
  size_t dot = exePath.rfind(L'.');
  if (dot == std::wstring::npos) return exePath + L".ini";
  return exePath.substr(0, dot + 1) + L"ini";
}

void ResolveSettingsPath(const std::wstring& exePath, bool isVistaOrLater, const std::wstring& localAppDataFolder) {
  SetSettingsPath(ChooseSettingsPath(exePath, isVistaOrLater, localAppDataFolder, IsExistingFile));
}

std::optional<std::wstring> DefaultSearchPath(const std::wstring& exeFolderNoSlash, bool isVistaOrLater,
                                              const std::wstring& commonAppDataFolder,
                                              const std::wstring& localAppDataFolder) {
  auto parent = FolderOf(exeFolderNoSlash);
  if (!parent) return std::nullopt;
  if (isVistaOrLater) {
    // The name is the parent's last part with its backslash. A folder
    // directly below a drive root (D:\Editor) has a bare drive as its parent
    // and so an empty name: its folders sit directly in Velmora.
    auto nameStart = parent->rfind(L'\\');
    std::wstring_view name = nameStart == std::wstring_view::npos ? std::wstring_view() : parent->substr(nameStart);
    return FormatWide(L"%s\\Velmora%s\\defaults\\scripts|%s\\Velmora%s\\Settings", commonAppDataFolder, name,
                      localAppDataFolder, name);
  }
  return FormatWide(L"%s\\defaults\\scripts|%s\\Settings", *parent, *parent);
}

std::wstring ReadSettingText(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
  // The profile functions cut a value to the buffer without saying so; a
  // value that fills the buffer may be longer, so the buffer grows until the
  // value fits.
  for (DWORD size = 260;; size *= 2) {
    std::wstring buffer(size, L'\0');
    DWORD n = ::GetPrivateProfileStringW(section, key, L"", buffer.data(), size, file.c_str());
    if (n != size - 1) {
      buffer.resize(n);
      return buffer;
    }
  }
}

namespace {

bool IsProfileBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view TrimProfileBlanks(std::wstring_view text) {
  while (!text.empty() && IsProfileBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsProfileBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameKey(std::wstring_view a, std::wstring_view b) {
  return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

}  // namespace

SettingsSection SettingsSection::Read(const std::wstring& file, const wchar_t* section) {
  SettingsSection read;
  // The section comes as "key=value" strings, each ended by a zero, with one
  // more zero after the last; a buffer too small is filled to two short of
  // its end.
  std::wstring buffer;
  for (DWORD size = 4096;; size *= 2) {
    buffer.assign(size, L'\0');
    const DWORD n = ::GetPrivateProfileSectionW(section, buffer.data(), size, file.c_str());
    if (n + 2 < size) {
      buffer.resize(n);
      break;
    }
  }
  for (size_t start = 0; start < buffer.size();) {
    size_t end = buffer.find(L'\0', start);
    if (end == std::wstring::npos) end = buffer.size();
    const std::wstring_view line = std::wstring_view(buffer).substr(start, end - start);
    start = end + 1;
    const size_t equals = line.find(L'=');
    Entry entry{std::wstring(TrimProfileBlanks(line.substr(0, equals))), std::nullopt};
    if (equals != std::wstring_view::npos) entry.stored = std::wstring(TrimProfileBlanks(line.substr(equals + 1)));
    read.entries_.push_back(std::move(entry));
  }
  return read;
}

const SettingsSection::Entry* SettingsSection::Find(std::wstring_view key) const {
  for (const Entry& entry : entries_) {
    if (SameKey(entry.key, key)) return &entry;
  }
  return nullptr;
}

std::optional<std::wstring> SettingsSection::Stored(std::wstring_view key) const {
  const Entry* entry = Find(key);
  return entry ? entry->stored : std::nullopt;
}

std::wstring SettingsSection::Value(std::wstring_view key) const {
  const std::optional<std::wstring> stored = Stored(key);
  if (!stored) return {};
  std::wstring_view value = *stored;
  if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::wstring(value);
}

std::wstring ReadSetting(const wchar_t* section, const wchar_t* key) {
  return ReadSettingText(SettingsPath(), section, key);
}

int ReadSettingInt(const wchar_t* section, const wchar_t* key, int fallback) {
  return static_cast<int>(::GetPrivateProfileIntW(section, key, fallback, SettingsPath().c_str()));
}

void WriteSetting(const wchar_t* section, const wchar_t* key, const std::optional<std::wstring>& value) {
  const std::wstring& path = SettingsPath();
  // Removing a key from a file that is not there creates nothing, so only a
  // value prepares the file. When it cannot be prepared the value is still
  // written, as well as the ANSI code page allows.
  if (value) PrepareSettingsFileFor(path, std::wstring(section) + key + *value);
  ::WritePrivateProfileStringW(section, key, value ? value->c_str() : nullptr, path.c_str());
}

bool IsSettingOn(const wchar_t* section, const wchar_t* key) { return ReadSetting(section, key) == L"ON"; }

void FillMissingSettings() {
  // One read of each section finds the settings without a value; only their
  // defaults are written, in table order, each as any value is.
  std::vector<std::pair<const wchar_t*, SettingsSection>> sections;
  std::vector<const SettingDef*> missing;
  for (const SettingDef& setting : SettingsTable()) {
    auto read = std::find_if(sections.begin(), sections.end(),
                             [&](const auto& entry) { return std::wstring_view(entry.first) == setting.section; });
    if (read == sections.end()) {
      sections.emplace_back(setting.section, SettingsSection::Read(SettingsPath(), setting.section));
      read = sections.end() - 1;
    }
    // Writing a value the key's line holds already would change nothing in
    // the file, so an empty default that is in place is left as it is.
    if (read->second.Value(setting.key).empty() && read->second.Stored(setting.key) != setting.defaultValue)
      missing.push_back(&setting);
  }
  for (const SettingDef* setting : missing)
    WriteSetting(setting->section, setting->key, std::wstring(setting->defaultValue));
}

void EnsureDefaultSearchPath(const std::wstring& exeFolderNoSlash, bool isVistaOrLater,
                             const std::wstring& commonAppDataFolder, const std::wstring& localAppDataFolder) {
  if (!ReadSetting(L"Editor", L"SearchPath").empty()) return;
  // With no default to offer, the empty entry that the defaults wrote is
  // removed rather than left standing for a path that does not exist.
  WriteSetting(L"Editor", L"SearchPath",
               DefaultSearchPath(exeFolderNoSlash, isVistaOrLater, commonAppDataFolder, localAppDataFolder));
}

void WriteDefaultSettings() {
  for (const SettingDef& setting : SettingsTable()) {
    if (std::wstring_view(setting.key) != L"SearchPath")
      WriteSetting(setting.section, setting.key, std::wstring(setting.defaultValue));
  }
}
