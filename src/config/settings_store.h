// The settings file: where it lives, the table of declared settings, and the
// reading and writing of values. Nothing is cached; every reader asks the file.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class SettingKind : int32_t { Text = 0, Colour = 1, OnOff = 2 };

struct SettingDef {
  const wchar_t* section;
  const wchar_t* key;
  const wchar_t* defaultValue;
  SettingKind kind;
};

// The 38 declared settings in Options-dialog order.
std::span<const SettingDef> SettingsTable();

// The settings file chosen at start-up.
const std::wstring& SettingsPath();
void SetSettingsPath(std::wstring path);

// Chooses the settings file. isExistingFile tells whether a path names an
// existing file (not a directory); it is a parameter so the rule can be tested
// without touching the disk.
std::wstring ChooseSettingsPath(const std::wstring& exePath, bool isVistaOrLater,
                                const std::wstring& localAppDataFolder,
                                const std::function<bool(const std::wstring&)>& isExistingFile);
void ResolveSettingsPath(const std::wstring& exePath, bool isVistaOrLater, const std::wstring& localAppDataFolder);

// The default search path for included scripts, from the executable's folder
// (without its trailing backslash); none when the executable sits in a drive
// root (the folder has no backslash).
std::optional<std::wstring> DefaultSearchPath(const std::wstring& exeFolderNoSlash, bool isVistaOrLater,
                                              const std::wstring& commonAppDataFolder,
                                              const std::wstring& localAppDataFolder);

// A stored value of any length; empty when the key or file is missing.
std::wstring ReadSettingText(const std::wstring& file, const wchar_t* section, const wchar_t* key);
// The same from the settings file.
std::wstring ReadSetting(const wchar_t* section, const wchar_t* key);

// The values of one section of a settings file, read in one pass of the
// profile functions instead of one a key: under Wine every profile read
// opens and checks the file again. Each value reads as ReadSettingText reads
// it: the first line of the key, in any letter case; blanks around the value
// and one pair of enclosing quotes dropped; empty when the key is missing or
// has no "=".
class SettingsSection {
 public:
  static SettingsSection Read(const std::wstring& file, const wchar_t* section);
  std::wstring Value(std::wstring_view key) const;
  // The text after "=" on the key's line, blanks dropped but quotes kept, as
  // writing the same text again would find it; none without such a line.
  std::optional<std::wstring> Stored(std::wstring_view key) const;

 private:
  struct Entry {
    std::wstring key;
    std::optional<std::wstring> stored;  // none on a line without "="
  };
  const Entry* Find(std::wstring_view key) const;

  std::vector<Entry> entries_;  // in file order
};

// Leading decimal digits of a stored value, or the fallback.
int ReadSettingInt(const wchar_t* section, const wchar_t* key, int fallback);
// Writes a value into the settings file; none removes the key. Every writer
// of settings goes through here: it creates the file in UTF-16 and converts an
// 8-bit one when a value needs it, so no character of a value is lost.
void WriteSetting(const wchar_t* section, const wchar_t* key, const std::optional<std::wstring>& value);
// Exactly "ON" (case matters).
bool IsSettingOn(const wchar_t* section, const wchar_t* key);

void FillMissingSettings();
void EnsureDefaultSearchPath(const std::wstring& exeFolderNoSlash, bool isVistaOrLater,
                             const std::wstring& commonAppDataFolder, const std::wstring& localAppDataFolder);
void WriteDefaultSettings();
