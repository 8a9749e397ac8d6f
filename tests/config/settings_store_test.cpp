#include "config/settings_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "support/declared_settings.h"
#include "support/temp_folder.h"

namespace {

// ---------------------------------------------------------------- the table

TEST(SettingsTable, HasTheThirtyEightRowsInOptionsOrder) {
  auto table = SettingsTable();
  ASSERT_EQ(table.size(), 38u);
  EXPECT_STREQ(table[0].key, L"FontColor");
  EXPECT_STREQ(table[3].key, L"SearchPath");
  EXPECT_STREQ(table[4].defaultValue, L"2");
  EXPECT_EQ(table[5].kind, SettingKind::OnOff);
  EXPECT_STREQ(table[8].section, L"Syntax Highlighting");
  EXPECT_STREQ(table[8].key, L"Block Comment Foreground");
  EXPECT_STREQ(table[9].defaultValue, L"208,240,240");
  EXPECT_STREQ(table[25].defaultValue, L"255,255,192");
  EXPECT_STREQ(table[37].key, L"Character Background");
  EXPECT_EQ(table[37].kind, SettingKind::Colour);
  std::set<std::wstring> keys;
  for (const SettingDef& row : table) keys.insert(std::wstring(row.section) + L"/" + row.key);
  EXPECT_EQ(keys.size(), 38u);
}

TEST(SettingsTable, EveryRowHasItsSectionKeyDefaultAndKind) {
  auto table = SettingsTable();
  ASSERT_EQ(table.size(), std::size(kDeclaredSettings));
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(table[i].section, kDeclaredSettings[i].section);
    EXPECT_STREQ(table[i].key, kDeclaredSettings[i].key);
    EXPECT_STREQ(table[i].defaultValue, kDeclaredSettings[i].defaultValue);
    EXPECT_EQ(table[i].kind, kDeclaredSettings[i].kind);
  }
}

// ------------------------------------------------- choosing the settings file

struct PathCase {
  const char* name;
  const wchar_t* exePath;
  bool isVista;
  const wchar_t* localAppData;
  std::vector<std::wstring> existingFiles;  // what the fake disk holds
  const wchar_t* expected;
};

const PathCase kPathCases[] = {
    {"vista with the per-user file",
     L"C:\\Tools\\Editor\\ScriptEditor.exe",
     true,
     L"C:\\Users\\a\\AppData\\Local",
     {L"C:\\Users\\a\\AppData\\Local\\Velmora\\Editor\\ScriptEditor.ini"},
     L"C:\\Users\\a\\AppData\\Local\\Velmora\\Editor\\ScriptEditor.ini"},
    {"vista without the per-user file",
     L"C:\\Tools\\Editor\\ScriptEditor.exe",
     true,
     L"C:\\Users\\a\\AppData\\Local",
     {},
     L"C:\\Tools\\Editor\\ScriptEditor.ini"},
    {"vista, only the file beside the executable",
     L"C:\\Tools\\Editor\\ScriptEditor.exe",
     true,
     L"C:\\Users\\a\\AppData\\Local",
     {L"C:\\Tools\\Editor\\ScriptEditor.ini"},
     L"C:\\Tools\\Editor\\ScriptEditor.ini"},
    {"not vista ignores the per-user file",
     L"C:\\Tools\\Editor\\ScriptEditor.exe",
     false,
     L"C:\\Users\\a\\AppData\\Local",
     {L"C:\\Users\\a\\AppData\\Local\\Velmora\\Editor\\ScriptEditor.ini"},
     L"C:\\Tools\\Editor\\ScriptEditor.ini"},
    {"vista, executable in a drive root",
     L"C:\\ScriptEditor.exe",
     true,
     L"C:\\Users\\a\\AppData\\Local",
     {L"C:\\Users\\a\\AppData\\Local\\Velmora\\ScriptEditor.ini",
      L"C:\\Users\\a\\AppData\\Local\\Velmora\\\\ScriptEditor.ini"},
     L"C:\\ScriptEditor.ini"},
    {"not vista, executable in a drive root", L"C:\\ScriptEditor.exe", false, L"", {}, L"C:\\ScriptEditor.ini"},
    {"vista, no local application-data folder",
     L"C:\\Tools\\Editor\\ScriptEditor.exe",
     true,
     L"",
     {L"\\Velmora\\Editor\\ScriptEditor.ini"},
     L"\\Velmora\\Editor\\ScriptEditor.ini"},
    {"only the text after the last dot is replaced",
     L"D:\\My.Tools\\Ed\\Script.Editor.exe",
     false,
     L"",
     {},
     L"D:\\My.Tools\\Ed\\Script.Editor.ini"},
    {"a dot with nothing after it", L"D:\\Ed\\ScriptEditor.", false, L"", {}, L"D:\\Ed\\ScriptEditor.ini"},
};

TEST(ChooseSettingsPath, Cases) {
  for (const PathCase& c : kPathCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::wstring> asked;
    auto isExistingFile = [&](const std::wstring& path) {
      asked.push_back(path);
      for (const auto& file : c.existingFiles)
        if (file == path) return true;
      return false;
    };
    EXPECT_EQ(ChooseSettingsPath(c.exePath, c.isVista, c.localAppData, isExistingFile), c.expected);
    if (!c.isVista) EXPECT_TRUE(asked.empty());
  }
}

TEST(ChooseSettingsPath, AsksOnlyForThePerUserCandidate) {
  std::vector<std::wstring> asked;
  ChooseSettingsPath(L"C:\\Tools\\Editor\\ScriptEditor.exe", true, L"L:\\Local", [&](const std::wstring& path) {
    asked.push_back(path);
    return false;
  });
  EXPECT_EQ(asked, std::vector<std::wstring>{L"L:\\Local\\Velmora\\Editor\\ScriptEditor.ini"});
}

// The same rules against the real disk: a folder named like the file is not taken.
TEST(ResolveSettingsPath, TakesThePerUserFileButNotAFolderOfThatName) {
  TempFolder local;
  std::wstring exe = L"C:\\Tools\\Editor\\ScriptEditor.exe";
  ASSERT_TRUE(::CreateDirectoryW(local.File(L"Velmora").c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW(local.File(L"Velmora\\Editor").c_str(), nullptr));
  std::wstring candidate = local.File(L"Velmora\\Editor\\ScriptEditor.ini");

  ResolveSettingsPath(exe, true, local.path());
  EXPECT_EQ(SettingsPath(), L"C:\\Tools\\Editor\\ScriptEditor.ini");  // nothing there yet

  ASSERT_TRUE(::CreateDirectoryW(candidate.c_str(), nullptr));
  ResolveSettingsPath(exe, true, local.path());
  EXPECT_EQ(SettingsPath(), L"C:\\Tools\\Editor\\ScriptEditor.ini");  // a folder is not taken

  ASSERT_TRUE(::RemoveDirectoryW(candidate.c_str()));
  WriteFileBytes(candidate, std::string("[Editor]\r\n"));
  ResolveSettingsPath(exe, true, local.path());
  EXPECT_EQ(SettingsPath(), candidate);

  ResolveSettingsPath(exe, false, local.path());
  EXPECT_EQ(SettingsPath(), L"C:\\Tools\\Editor\\ScriptEditor.ini");
  SetSettingsPath(L"");
}

// ---------------------------------------------------------- default search path

struct SearchPathCase {
  const char* name;
  const wchar_t* folder;
  bool isVista;
  const wchar_t* common;
  const wchar_t* local;
  std::optional<std::wstring> expected;
};

const SearchPathCase kSearchPathCases[] = {
    {"not vista", L"C:\\Velmora\\Editor", false, L"P:\\Data", L"L:\\Local",
     L"C:\\Velmora\\defaults\\scripts|C:\\Velmora\\Settings"},
    {"vista", L"C:\\Program Files\\Velmora\\Editor", true, L"C:\\ProgramData", L"C:\\Users\\a\\AppData\\Local",
     L"C:\\ProgramData\\Velmora\\Velmora\\defaults\\scripts|C:\\Users\\a\\AppData\\Local\\Velmora\\Velmora\\Settings"},
    {"vista, deeper folder", L"D:\\a\\b\\c\\Editor", true, L"P:", L"L:",
     L"P:\\Velmora\\c\\defaults\\scripts|L:\\Velmora\\c\\Settings"},
    {"vista, special folders unknown", L"D:\\Apps\\Editor", true, L"", L"",
     L"\\Velmora\\Apps\\defaults\\scripts|\\Velmora\\Apps\\Settings"},
    {"not vista, folder below a drive root", L"C:\\Editor", false, L"P:", L"L:", L"C:\\defaults\\scripts|C:\\Settings"},
    {"vista, folder below a drive root", L"C:\\Editor", true, L"P:", L"L:",
     L"P:\\Velmora\\defaults\\scripts|L:\\Velmora\\Settings"},
    {"vista, folder below another drive's root", L"D:\\Editor", true, L"C:\\ProgramData",
     L"C:\\Users\\a\\AppData\\Local",
     L"C:\\ProgramData\\Velmora\\defaults\\scripts|C:\\Users\\a\\AppData\\Local\\Velmora\\Settings"},
    {"vista, below a drive root, special folders unknown", L"D:\\Editor", true, L"", L"",
     L"\\Velmora\\defaults\\scripts|\\Velmora\\Settings"},
    {"executable in a drive root", L"C:", false, L"P:", L"L:", std::nullopt},
    {"vista, executable in a drive root", L"C:", true, L"P:", L"L:", std::nullopt},
};

TEST(DefaultSearchPath, Cases) {
  for (const SearchPathCase& c : kSearchPathCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DefaultSearchPath(c.folder, c.isVista, c.common, c.local), c.expected);
  }
}

// ------------------------------------------------------------- the file itself

// The lines of a settings file, and its values by "section/key". The text is
// UTF-16LE after its mark, otherwise 8-bit text in the ANSI code page.
struct SettingsFile {
  std::vector<unsigned char> bytes;
  bool utf16 = false;
  std::vector<std::wstring> lines;
  std::map<std::wstring, std::wstring> values;
};

SettingsFile ReadSettingsFile(const std::wstring& path) {
  SettingsFile file;
  file.bytes = ReadFileBytes(path);
  file.utf16 = file.bytes.size() >= 2 && file.bytes[0] == 0xFF && file.bytes[1] == 0xFE;
  std::wstring text;
  if (file.utf16) {
    for (size_t i = 2; i + 1 < file.bytes.size(); i += 2)
      text.push_back(static_cast<wchar_t>(file.bytes[i] | (file.bytes[i + 1] << 8)));
  } else {
    text = WideFromAnsi(std::string(file.bytes.begin(), file.bytes.end()));
  }
  std::wstring section;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    file.lines.push_back(line);
    if (!line.empty() && line.front() == L'[' && line.back() == L']') {
      section = line.substr(1, line.size() - 2);
    } else if (size_t eq = line.find(L'='); eq != std::wstring::npos) {
      file.values[section + L"/" + line.substr(0, eq)] = line.substr(eq + 1);
    }
    start = end + 2;
  }
  return file;
}

std::wstring Name(const SettingDef& row) { return std::wstring(row.section) + L"/" + row.key; }

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = folder_.File(L"ScriptEditor.ini");
    SetSettingsPath(path_);
  }
  void TearDown() override { SetSettingsPath(L""); }

  void FirstRun(const std::wstring& exeFolder, bool isVista = false) {
    FillMissingSettings();
    EnsureDefaultSearchPath(exeFolder, isVista, L"P:\\Data", L"L:\\Local");
  }

  TempFolder folder_;
  std::wstring path_;
};

TEST_F(SettingsFileTest, FirstRunWritesEveryKeyAndTheComputedSearchPath) {
  ASSERT_FALSE(IsExistingFile(path_));
  FirstRun(L"C:\\Velmora\\Editor");
  SettingsFile file = ReadSettingsFile(path_);

  // Started in UTF-16LE with its mark, so that any later value fits.
  EXPECT_TRUE(file.utf16);

  EXPECT_EQ(file.values.size(), 38u);
  for (const SettingDef& row : kDeclaredSettings) {
    const std::wstring name = Name(row);
    SCOPED_TRACE(AnsiFromWide(name));
    ASSERT_TRUE(file.values.count(name));
    if (std::wstring_view(row.key) == L"SearchPath")
      EXPECT_EQ(file.values[name], L"C:\\Velmora\\defaults\\scripts|C:\\Velmora\\Settings");
    else
      EXPECT_EQ(file.values[name], row.defaultValue);
  }
  // Empty defaults are present as "Key=" lines.
  for (const wchar_t* line : {L"FontColor=", L"Line Comment Background=", L"Character Background="})
    EXPECT_NE(std::find(file.lines.begin(), file.lines.end(), line), file.lines.end()) << AnsiFromWide(line);
  EXPECT_EQ(file.lines.front(), L"[Editor]");
}

TEST_F(SettingsFileTest, FirstRunOnVistaComputesThePerUserSearchPath) {
  FirstRun(L"C:\\Program Files\\Velmora\\Editor", true);
  EXPECT_EQ(ReadSetting(L"Editor", L"SearchPath"),
            L"P:\\Data\\Velmora\\Velmora\\defaults\\scripts|L:\\Local\\Velmora\\Velmora\\Settings");
}

TEST_F(SettingsFileTest, UserValuesSurviveStartUp) {
  WriteFileBytes(path_, std::string("[Editor]\r\nSearchPath=D:\\mine|E:\\more\r\nFontSize=14\r\nTabSize=\r\n"));
  FirstRun(L"C:\\Velmora\\Editor");
  EXPECT_EQ(ReadSetting(L"Editor", L"SearchPath"), L"D:\\mine|E:\\more");
  EXPECT_EQ(ReadSetting(L"Editor", L"FontSize"), L"14");
  EXPECT_EQ(ReadSetting(L"Editor", L"TabSize"), L"2");  // empty is filled
  EXPECT_EQ(ReadSettingsFile(path_).values.size(), 38u);
}

TEST_F(SettingsFileTest, AnEmptySearchPathIsReplacedAtTheNextStartUp) {
  FirstRun(L"C:\\Velmora\\Editor");
  WriteSetting(L"Editor", L"SearchPath", std::wstring());
  EXPECT_EQ(ReadSetting(L"Editor", L"SearchPath"), L"");
  FirstRun(L"C:\\Velmora\\Editor");
  EXPECT_EQ(ReadSetting(L"Editor", L"SearchPath"), L"C:\\Velmora\\defaults\\scripts|C:\\Velmora\\Settings");
}

TEST_F(SettingsFileTest, WithoutADefaultSearchPathTheEmptyEntryIsRemoved) {
  for (auto [folder, isVista] : {std::pair{L"C:", false}, std::pair{L"C:", true}}) {
    SCOPED_TRACE(AnsiFromWide(folder) + (isVista ? " vista" : ""));
    ::DeleteFileW(path_.c_str());
    FirstRun(folder, isVista);
    SettingsFile file = ReadSettingsFile(path_);
    EXPECT_EQ(file.values.count(L"Editor/SearchPath"), 0u);
    EXPECT_EQ(file.values.size(), 37u);
  }
}

TEST_F(SettingsFileTest, AFolderBelowADriveRootGetsTheDefaultWithAnEmptyName) {
  FirstRun(L"D:\\Editor", true);
  EXPECT_EQ(ReadSetting(L"Editor", L"SearchPath"),
            L"P:\\Data\\Velmora\\defaults\\scripts|L:\\Local\\Velmora\\Settings");
}

TEST_F(SettingsFileTest, RestoreDefaultsRewritesEverythingButSearchPath) {
  FirstRun(L"C:\\Velmora\\Editor");
  for (const SettingDef& row : SettingsTable()) WriteSetting(row.section, row.key, std::wstring(L"changed"));
  WriteDefaultSettings();
  SettingsFile file = ReadSettingsFile(path_);
  EXPECT_EQ(file.values.size(), 38u);
  for (const SettingDef& row : kDeclaredSettings) {
    const std::wstring name = Name(row);
    SCOPED_TRACE(AnsiFromWide(name));
    EXPECT_EQ(file.values[name], std::wstring_view(row.key) == L"SearchPath" ? L"changed" : row.defaultValue);
  }
}

// What an editor makes of the missing value (a tab width of 4) is checked
// with a real editor among the styling tests; here, the reader's part: a
// removed key gives the caller's fallback, whatever it is, and the next
// start-up stores the table's "2" again.
TEST_F(SettingsFileTest, RemovedTabSizeReadsAsTheFallbackUntilTheNextStartUp) {
  FirstRun(L"C:\\Velmora\\Editor");
  EXPECT_EQ(ReadSettingInt(L"Editor", L"TabSize", 4), 2);
  WriteSetting(L"Editor", L"TabSize", std::nullopt);
  EXPECT_EQ(ReadSetting(L"Editor", L"TabSize"), L"");
  EXPECT_EQ(ReadSettingInt(L"Editor", L"TabSize", 4), 4);
  EXPECT_EQ(ReadSettingInt(L"Editor", L"TabSize", 7), 7);
  FirstRun(L"C:\\Velmora\\Editor");
  EXPECT_EQ(ReadSettingInt(L"Editor", L"TabSize", 4), 2);
}

TEST_F(SettingsFileTest, OnOffIsExactlyUpperCaseOn) {
  for (auto [stored, on] : {std::pair{L"ON", true}, std::pair{L"on", false}, std::pair{L"On", false},
                            std::pair{L"OFF", false}, std::pair{L"", false}, std::pair{L"ONE", false}}) {
    WriteSetting(L"Editor", L"Line Numbers", std::wstring(stored));
    EXPECT_EQ(IsSettingOn(L"Editor", L"Line Numbers"), on) << AnsiFromWide(stored);
  }
}

TEST_F(SettingsFileTest, ValuesOfAnyLengthAreReadWhole) {
  // Around each size the buffer takes (260, 520, 1040 characters), and 600.
  for (size_t length : {0u, 1u, 258u, 259u, 260u, 261u, 518u, 519u, 520u, 600u, 1039u, 1040u, 5000u}) {
    SCOPED_TRACE(length);
    std::wstring value;
    for (size_t i = 0; i < length; ++i) value.push_back(static_cast<wchar_t>(L'a' + i % 26));
    WriteSetting(L"Editor", L"SearchPath", value);
    EXPECT_EQ(ReadSettingText(path_, L"Editor", L"SearchPath"), value);
  }
}

// ------------------------------------------ values outside the ANSI code page

TEST_F(SettingsFileTest, ValuesOutsideTheAnsiCodePageAreKeptWhole) {
  const wchar_t* values[] = {
      L"C:\\scripts\\\u03a9mega.lua",
      L"C:\\\u65e5\u672c\\\u65e5\u672c.lua",
      L"C:\\\u0100\u0101.lux",  // would otherwise be written as look-alikes
      L"\U0001F600.lua",        // a surrogate pair
      L"Caf\u00e9 \u20ac",
  };
  for (const wchar_t* value : values) {
    SCOPED_TRACE(AnsiFromWide(value));
    ::DeleteFileW(path_.c_str());
    WriteSetting(L"RecentDocs", L"File1", std::wstring(value));
    EXPECT_EQ(ReadSetting(L"RecentDocs", L"File1"), value);
    // The next value goes into the same file and leaves the first alone.
    WriteSetting(L"RecentDocs", L"File2", std::wstring(value) + L"2");
    EXPECT_EQ(ReadSetting(L"RecentDocs", L"File1"), value);
    EXPECT_EQ(ReadSetting(L"RecentDocs", L"File2"), std::wstring(value) + L"2");
    EXPECT_TRUE(ReadSettingsFile(path_).utf16);
  }
}

// A settings file written by an earlier version, or by hand, in the ANSI code
// page (Windows-1252 here: \xe9 is e-acute, \xfc u-umlaut).
const char kAnsiSettings[] =
    "; my own note\r\n"
    "[Editor]\r\n"
    "FontStyle=Caf\xe9 Mono\r\n"
    "TabSize=3\r\n"
    "SearchPath=D:\\mine|E:\\M\xfcller\\scripts\r\n"
    "[RecentDocs]\r\n"
    "File1=C:\\Caf\xe9\\a.lua\r\n";

struct StoredValue {
  const wchar_t* section;
  const wchar_t* key;
  const wchar_t* value;
};

const StoredValue kAnsiSettingsValues[] = {
    {L"Editor", L"FontStyle", L"Caf\u00e9 Mono"},
    {L"Editor", L"TabSize", L"3"},
    {L"Editor", L"SearchPath", L"D:\\mine|E:\\M\u00fcller\\scripts"},
    {L"RecentDocs", L"File1", L"C:\\Caf\u00e9\\a.lua"},
};

TEST_F(SettingsFileTest, AnAnsiFileIsConvertedBeforeItTakesAValueItCannotHold) {
  WriteFileBytes(path_, std::string(kAnsiSettings));
  const std::wstring omega = L"C:\\scripts\\\u03a9mega.lua";
  WriteSetting(L"RecentDocs", L"File2", omega);

  const SettingsFile file = ReadSettingsFile(path_);
  EXPECT_TRUE(file.utf16);
  EXPECT_EQ(ReadSetting(L"RecentDocs", L"File2"), omega);
  for (const StoredValue& stored : kAnsiSettingsValues)
    EXPECT_EQ(ReadSetting(stored.section, stored.key), stored.value) << AnsiFromWide(stored.key);
  EXPECT_EQ(file.lines.front(), L"; my own note");
}

TEST_F(SettingsFileTest, AnAnsiFileTakingValuesItCanHoldStaysAnsi) {
  WriteFileBytes(path_, std::string(kAnsiSettings));
  WriteSetting(L"Editor", L"FontSize", std::wstring(L"14"));
  WriteSetting(L"Editor", L"FontColor", std::wstring(L"M\u00fcller"));  // in the code page

  const SettingsFile file = ReadSettingsFile(path_);
  EXPECT_FALSE(file.utf16);
  const std::string bytes(file.bytes.begin(), file.bytes.end());
  EXPECT_NE(bytes.find("FontStyle=Caf\xe9 Mono\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("FontColor=M\xfcller\r\n"), std::string::npos);
  EXPECT_EQ(ReadSetting(L"Editor", L"FontSize"), L"14");
  for (const StoredValue& stored : kAnsiSettingsValues)
    EXPECT_EQ(ReadSetting(stored.section, stored.key), stored.value) << AnsiFromWide(stored.key);
}

TEST_F(SettingsFileTest, RemovingAKeyCreatesNoFile) {
  WriteSetting(L"Editor", L"SearchPath", std::nullopt);
  EXPECT_FALSE(IsExistingFile(path_));
}

TEST_F(SettingsFileTest, MissingKeyOrFileReadsEmpty) {
  EXPECT_EQ(ReadSettingText(path_, L"Editor", L"FontStyle"), L"");
  WriteSetting(L"Editor", L"FontStyle", std::wstring(L"Consolas"));
  EXPECT_EQ(ReadSettingText(path_, L"Editor", L"FontStyle"), L"Consolas");
  EXPECT_EQ(ReadSettingText(path_, L"Editor", L"NoSuchKey"), L"");
  EXPECT_EQ(ReadSettingText(path_, L"NoSuchSection", L"FontStyle"), L"");
  EXPECT_EQ(ReadSettingText(folder_.File(L"missing.ini"), L"Editor", L"FontStyle"), L"");
}

// A section read in one go gives every key the value the profile function
// gives it on its own, whatever the file holds: the system's own reading is
// the measure.
struct SectionCase {
  const char* name;
  std::string bytes;  // the file as it is on disk
};

std::string Utf16File(std::wstring_view text) {
  std::string bytes = "\xFF\xFE";
  for (wchar_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

TEST(SettingsSection, ReadsEveryKeyAsTheProfileFunctionDoes) {
  const SectionCase cases[] = {
      {"plain", "[S]\r\nA=1\r\nB=two words\r\nLine Numbers=OFF\r\n"},
      {"blanks around keys and values", "[S]\r\n  A  =  spaced value  \r\nB\t=\tx\t\r\n C=\r\n"},
      {"quotes",
       "[S]\r\nA=\"quoted\"\r\nB='single'\r\nC=\"mismatch'\r\nD=\"\r\nE=\"\"\r\nF= \"inner\" \r\nG=\"a\"b\"\r\n"},
      {"letter case of keys and section", "[s]\r\nfontsize=9\r\na=lower\r\n"},
      {"a key twice, a section twice",
       "[S]\r\nA=first\r\nA=second\r\n[T]\r\nB=other\r\n[S]\r\nA=third\r\nB=only in the second\r\n"},
      {"lines without =, comments, empty values", "[S]\r\nA\r\n;B=commented\r\nB=real\r\nC=\r\n=orphan\r\n"},
      {"= inside a value, LF line ends", "[S]\nA=x=y\nB==\n"},
      {"a long value", "[S]\r\nA=" + std::string(5000, 'v') + "\r\nB=after\r\n"},
      {"UTF-16", Utf16File(L"[S]\r\nA=\u00e9t\u00e9 \u20ac \u4e2d\r\nB=\"q\"\r\n")},
      {"no such section", "[Other]\r\nA=1\r\n"},
      {"an empty file", ""},
  };
  const wchar_t* const keys[] = {L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"FontSize", L"Line Numbers", L"Missing"};
  TempFolder folder;
  const std::wstring path = folder.File(L"section.ini");
  for (const SectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(path, c.bytes);
    const SettingsSection section = SettingsSection::Read(path, L"S");
    for (const wchar_t* key : keys) {
      SCOPED_TRACE(AnsiFromWide(key));
      EXPECT_EQ(section.Value(key), ReadSettingText(path, L"S", key));
    }
  }
  EXPECT_EQ(SettingsSection::Read(folder.File(L"missing.ini"), L"S").Value(L"A"), L"");
}

// Filling in the defaults reads the file once, yet leaves it exactly as
// writing every setting that reads empty would: the text's rule, carried out
// key by key on a copy, is the measure.
TEST(FillMissingSettings, LeavesTheFileAsFillingKeyByKeyWould) {
  std::string complete = "[Editor]\r\n";
  std::string syntax = "[Syntax Highlighting]\r\n";
  for (const SettingDef& row : SettingsTable()) {
    std::string& section = std::wstring_view(row.section) == L"Editor" ? complete : syntax;
    section += AnsiFromWide(row.key) + "=" + AnsiFromWide(row.defaultValue) + "\r\n";
  }
  complete += syntax;
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = complete;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const SectionCase cases[] = {
      {"complete", complete},
      {"an empty default written as two quotes", replaced("FontColor=\r\n", "FontColor=\"\"\r\n")},
      {"a key without =", replaced("FontColor=\r\n", "FontColor\r\n")},
      {"blanks after =", replaced("FontColor=\r\n", "FontColor=   \r\n")},
      {"an empty value with a default", replaced("TabSize=2\r\n", "TabSize=\r\n")},
      {"a quoted empty value with a default", replaced("TabSize=2\r\n", "TabSize=''\r\n")},
      {"a key missing", replaced("Line Numbers=ON\r\n", "")},
      {"a key twice, the first empty", replaced("TabSize=2\r\n", "TabSize=\r\nTabSize=8\r\n")},
      {"a section missing", complete.substr(0, complete.find("[Syntax"))},
      {"UTF-16", Utf16File(WideFromAnsi(replaced("TabSize=2\r\n", "TabSize=\r\n")))},
      {"no file", ""},
  };
  TempFolder folder;
  const std::wstring byKey = folder.File(L"by-key.ini"), filled = folder.File(L"filled.ini");
  for (const SectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    ::DeleteFileW(byKey.c_str());
    ::DeleteFileW(filled.c_str());
    if (!c.bytes.empty() || std::string_view(c.name) != "no file") {
      WriteFileBytes(byKey, c.bytes);
      WriteFileBytes(filled, c.bytes);
    }
    SetSettingsPath(byKey);
    for (const SettingDef& row : SettingsTable()) {
      if (ReadSetting(row.section, row.key).empty()) WriteSetting(row.section, row.key, std::wstring(row.defaultValue));
    }
    SetSettingsPath(filled);
    FillMissingSettings();
    SetSettingsPath(L"");
    EXPECT_EQ(ReadFileString(filled), ReadFileString(byKey));
  }
}

}  // namespace
