#include "config/prompts_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "config/text_table.h"
#include "support/temp_folder.h"
#include "support/text_lines.h"

namespace {

int Row(TextId id) { return static_cast<int>(id); }

std::vector<std::wstring> CurrentTexts() {
  std::vector<std::wstring> texts;
  for (const TextEntry& entry : TextTable()) texts.push_back(entry.text);
  return texts;
}

std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }
std::string AsText(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The bytes of a UTF-16LE file with its mark.
std::vector<unsigned char> Utf16File(std::wstring_view text) {
  std::vector<unsigned char> bytes = {0xFF, 0xFE};
  for (wchar_t c : text) {
    bytes.push_back(static_cast<unsigned char>(c & 0xFF));
    bytes.push_back(static_cast<unsigned char>(c >> 8));
  }
  return bytes;
}

// The lines of a decoded file, split at CR LF; the mark is dropped.
std::vector<std::wstring> Lines(std::wstring text) {
  if (!text.empty() && text.front() == 0xFEFF) text.erase(0, 1);
  return SplitLines(text);
}

// ------------------------------------------------------------- pure helpers

TEST(ReplaceAllText, Cases) {
  struct Case {
    const wchar_t* find;
    const wchar_t* text;
    const wchar_t* replacement;
    const wchar_t* expected;
  } cases[] = {
      {L"a", L"banana", L"o", L"bonono"},
      {L"an", L"banana", L"", L"ba"},
      {L"aa", L"aaaaa", L"b", L"bba"},  // occurrences do not overlap
      {L"x", L"banana", L"y", L"banana"},
      {L"a", L"a", L"longer", L"longer"},
      {L"\\n", L"one\\ntwo\\n", L"\n", L"one\ntwo\n"},
      {L"", L"text", L"z", L"text"},
      {L"a", L"", L"b", L""},
      {L"ab", L"abab", L"ab", L"abab"},
      {L"a", L"aaa", L"aa", L"aaaaaa"},  // the replacement is not searched again
  };
  for (const Case& c : cases) {
    std::wstring text = c.text;
    ReplaceAllText(c.find, text, c.replacement);
    EXPECT_EQ(text, c.expected) << AnsiFromWide(c.text) << " / " << AnsiFromWide(c.find);
  }
}

TEST(EscapePromptText, Cases) {
  struct Case {
    const wchar_t* text;
    const wchar_t* escaped;
  } cases[] = {
      {L"", L"\"\""},
      {L"&New\tCtrl+N", L"\"&New\tCtrl+N\""},  // TAB stays a real TAB
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"one\ntwo", L"\"one\\ntwo\""},
      {L"a\r\nb", L"\"a\r\\nb\""},         // carriage return is written unchanged
      {L"C:\\path\\", L"\"C:\\path\\\""},  // so is a backslash
      {L"\"\n\"", L"\"\\\"\\n\\\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapePromptText(c.text), c.escaped) << AnsiFromWide(c.text);
}

TEST(UnescapePromptText, Cases) {
  struct Case {
    const wchar_t* value;
    const wchar_t* text;
  } cases[] = {
      {L"", L""},
      {L"plain", L"plain"},
      {L"one\\ntwo", L"one\ntwo"},
      {L"say \\\"hi\\\"", L"say \"hi\""},
      {L"tab\there", L"tab\there"},
      {L"C:\\path\\to", L"C:\\path\\to"},  // other backslashes stay
      {L"\\\\n", L"\\\n"},                 // \n is replaced first, wherever it stands
      {L"\\r", L"\\r"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnescapePromptText(c.value), c.text) << AnsiFromWide(c.value);
}

TEST(EscapePromptText, RoundTripsTextsWithoutATrailingBackslash) {
  for (const wchar_t* text : {L"", L"a \"quoted\" word", L"line\nbreak", L"\t\r\n\"", L"100%"}) {
    std::wstring escaped = EscapePromptText(text);
    ASSERT_GE(escaped.size(), 2u);
    EXPECT_EQ(UnescapePromptText(std::wstring_view(escaped).substr(1, escaped.size() - 2)), text);
  }
}

TEST(DecodePromptsFile, Cases) {
  EXPECT_EQ(DecodePromptsFile(Bytes({})), L"");
  EXPECT_EQ(DecodePromptsFile(Bytes({0xFF, 0xFE})), L"\xFEFF");
  EXPECT_EQ(DecodePromptsFile(Bytes({0xFF, 0xFE, 'A', 0, 0x3B, 0x04})),
            L"\xFEFF"
            L"A\x043B");
  EXPECT_EQ(DecodePromptsFile(Bytes({0xFF, 0xFE, 'A', 0, 'B'})),
            L"\xFEFF"
            L"A");  // an odd last byte is dropped
  EXPECT_EQ(DecodePromptsFile(Bytes({'I', 'D', '=', '"'})), L"ID=\"");
  EXPECT_EQ(DecodePromptsFile(Bytes({0xFE, 0xFF, 'x'})), WideFromAnsi("\xFE\xFFx"));  // big-endian mark is not UTF-16
  EXPECT_EQ(DecodePromptsFile(Bytes({'c', 'a', 'f', 0xE9})), WideFromAnsi("caf\xE9"));
  EXPECT_EQ(DecodePromptsFile(Bytes({0xFF})), WideFromAnsi("\xFF"));
}

// ------------------------------------------------------------------ parsing

TEST(ParsePrompts, FindsRowsAnywhereAndInAnyOrder) {
  std::wstring text =
      L"[prompts]\r\n"
      L"IDS_REPLACE_SELECTION_EMPTY=\"last\"\r\n"
      L"ID_HELP=\"&Hilfe\"\r\n"
      L"ID_FILE=\"&Datei\"\r\n"
      L"APP_NAME=\"Editor\"\r\n";
  auto values = ParsePrompts(text);
  ASSERT_EQ(values.size(), 115u);
  EXPECT_EQ(values[Row(TextId::APP_NAME)], L"Editor");
  EXPECT_EQ(values[Row(TextId::ID_FILE)], L"&Datei");
  EXPECT_EQ(values[Row(TextId::ID_HELP)], L"&Hilfe");
  EXPECT_EQ(values[Row(TextId::IDS_REPLACE_SELECTION_EMPTY)], L"last");
  EXPECT_FALSE(values[Row(TextId::ID_EDIT)]);
  int found = 0;
  for (const auto& value : values) found += value.has_value();
  EXPECT_EQ(found, 4);
}

using namespace std::literals;

struct ParseCase {
  const char* name;
  std::wstring_view text;
  TextId row;
  std::optional<std::wstring> expected;
};

const ParseCase kParseCases[] = {
    {"suffix of a longer key", L"XAPP_NAME=\"from X\"", TextId::APP_NAME, L"from X"},
    {"inside a comment line", L"; APP_NAME=\"commented\"\r\n", TextId::APP_NAME, L"commented"},
    {"inside another value", L"ID_EDIT=\"a APP_NAME=\"inner\" b\"", TextId::APP_NAME, L"inner"},
    {"space before the equals sign", L"APP_NAME =\"x\"", TextId::APP_NAME, std::nullopt},
    {"no quote after the equals sign", L"APP_NAME=x", TextId::APP_NAME, std::nullopt},
    {"case differs", L"app_name=\"x\"", TextId::APP_NAME, std::nullopt},
    {"empty value", L"ID_FILE=\"\"\r\nID_EDIT=\"e\"", TextId::ID_FILE, L""},
    {"line feed and quote unescaped", L"APP_NAME=\"a\\nb \\\"c\\\"\"", TextId::APP_NAME, L"a\nb \"c\""},
    {"value runs over line ends", L"APP_NAME=\"one\r\ntwo\"", TextId::APP_NAME, L"one\r\ntwo"},
    {"trailing backslash runs on", L"APP_NAME=\"ends\\\"\r\nIDS_APPDESCRIPTION=\"next\"", TextId::APP_NAME,
     L"ends\"\r\nIDS_APPDESCRIPTION="},
    {"missing closing quote", L"APP_NAME=\"to the end\r\n", TextId::APP_NAME, L"to the end\r\n"},
    {"missing closing quote, nothing after", L"APP_NAME=\"", TextId::APP_NAME, L""},
    {"missing closing quote after a backslash", L"APP_NAME=\"abc\\", TextId::APP_NAME, L"abc\\"},
    {"escaped quote then end", L"APP_NAME=\"a\\\"", TextId::APP_NAME, L"a\""},
    {"TAB kept", L"IDM_NEW=\"&Neu\tStrg+N\"", TextId::IDM_NEW, L"&Neu\tStrg+N"},
    {"mark before the text", L"\xFEFF[prompts]\r\nAPP_NAME=\"x\"", TextId::APP_NAME, L"x"},
    {"embedded null", L"APP_NAME=\"a\0b\""sv, TextId::APP_NAME, L"a\0b"s},
};

TEST(ParsePrompts, Quirks) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParsePrompts(c.text)[Row(c.row)], c.expected);
  }
}

TEST(ParsePrompts, SearchResumesAfterTheLastValueThenFallsBackToTheStart) {
  // ID_FILE (row 3) occurs twice: after IDS_FIND_NOTFOUND (row 2) the search
  // from there finds the second one.
  std::wstring text = L"ID_FILE=\"first\" IDS_FIND_NOTFOUND=\"n\" ID_FILE=\"second\"";
  EXPECT_EQ(ParsePrompts(text)[Row(TextId::ID_FILE)], L"second");
  // Without row 2 the search of row 3 starts where row 1 ended.
  text = L"IDS_APPDESCRIPTION=\"d\" ID_FILE=\"first\" ID_FILE=\"second\"";
  EXPECT_EQ(ParsePrompts(text)[Row(TextId::ID_FILE)], L"first");
  // A row before the position is found from the start.
  text = L"ID_FILE=\"first\" IDS_FIND_NOTFOUND=\"n\"";
  EXPECT_EQ(ParsePrompts(text)[Row(TextId::ID_FILE)], L"first");
  // A value may hold the pattern of a later row, which is then found there.
  text = L"APP_NAME=\"IDS_APPDESCRIPTION=\"x\"";
  auto values = ParsePrompts(text);
  EXPECT_EQ(values[Row(TextId::APP_NAME)], L"IDS_APPDESCRIPTION=");
  EXPECT_EQ(values[Row(TextId::IDS_APPDESCRIPTION)], L"x");
}

// --------------------------------------------------------------- the files

class PromptsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RestoreDefaultTexts();
    builtIn_ = CurrentTexts();
    path_ = folder_.File(L"pro00044.ini");
  }
  void TearDown() override { RestoreDefaultTexts(); }

  TempFolder folder_;
  std::wstring path_;
  std::vector<std::wstring> builtIn_;
};

TEST_F(PromptsFileTest, TemplateStartsWithTheMarkAndTheSectionLine) {
  WritePromptsTemplate(path_);
  std::vector<unsigned char> bytes = ReadFileBytes(path_);
  const std::vector<unsigned char> header = {0xFF, 0xFE, '[', 0, 'p', 0, 'r', 0, 'o',  0, 'm',  0,
                                             'p',  0,    't', 0, 's', 0, ']', 0, '\r', 0, '\n', 0};
  ASSERT_EQ(header.size(), 24u);
  ASSERT_GE(bytes.size(), 24u);
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 24), header);
  EXPECT_EQ(bytes.size() % 2, 0u);
}

TEST_F(PromptsFileTest, TemplateHoldsOneQuotedLinePerRowInTableOrder) {
  WritePromptsTemplate(path_);
  std::vector<std::wstring> lines = Lines(DecodePromptsFile(AsText(ReadFileBytes(path_))));
  ASSERT_EQ(lines.size(), 116u);
  EXPECT_EQ(lines[0], L"[prompts]");
  for (int row = 0; row < kTextCount; ++row)
    EXPECT_EQ(lines[row + 1], std::wstring(TextTable()[row].key) + L"=\"" + builtIn_[row] + L"\"") << row;
  EXPECT_EQ(lines[Row(TextId::IDM_NEW) + 1], L"IDM_NEW=\"&New\tCtrl+N\"");
  EXPECT_EQ(lines[Row(TextId::IDM_SAVEALL) + 1], L"IDM_SAVEALL=\"Save A&ll\tCtrl+Shift+S\"");
  EXPECT_EQ(lines[Row(TextId::TINTREL_COLOURS) + 1], L"TINTREL_COLOURS=\"\"");
}

TEST_F(PromptsFileTest, TemplateEscapesQuotesAndLineFeeds) {
  SetLoadedText(Row(TextId::IDS_FILE_REVERT), L"Say \"yes\"\nor no");
  WritePromptsTemplate(path_);
  std::vector<std::wstring> lines = Lines(DecodePromptsFile(AsText(ReadFileBytes(path_))));
  ASSERT_EQ(lines.size(), 116u);
  EXPECT_EQ(lines[Row(TextId::IDS_FILE_REVERT) + 1], L"IDS_FILE_REVERT=\"Say \\\"yes\\\"\\nor no\"");

  RestoreDefaultTexts();
  LoadPrompts(path_);
  EXPECT_EQ(Text(TextId::IDS_FILE_REVERT), L"Say \"yes\"\nor no");
  EXPECT_EQ(Text(TextId::IDS_FILE_NOT_FOUND), L"Could not open file %s.");
}

TEST_F(PromptsFileTest, TemplateThenLoadGivesTheBuiltInTexts) {
  WritePromptsTemplate(path_);
  LoadPrompts(path_);
  EXPECT_EQ(CurrentTexts(), builtIn_);
  // Every row was found, so each holds its built-in text to put back.
  for (int row = 0; row < kTextCount; ++row) {
    ASSERT_TRUE(TextTable()[row].builtInText) << row;
    EXPECT_EQ(*TextTable()[row].builtInText, builtIn_[row]);
  }
  RestoreDefaultTexts();
  EXPECT_EQ(CurrentTexts(), builtIn_);
}

TEST_F(PromptsFileTest, AnExistingFileOrFolderIsNeverChanged) {
  const std::string old = "[prompts]\r\nID_FILE=\"&Datei\"\r\n";
  WriteFileBytes(path_, old);
  WritePromptsTemplate(path_);
  std::vector<unsigned char> bytes = ReadFileBytes(path_);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), old);

  std::wstring folderPath = folder_.File(L"folder.ini");
  ASSERT_TRUE(::CreateDirectoryW(folderPath.c_str(), nullptr));
  WritePromptsTemplate(folderPath);
  DWORD attributes = ::GetFileAttributesW(folderPath.c_str());
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));

  // A folder that is not there: nothing can be created, nothing happens.
  WritePromptsTemplate(folder_.File(L"missing\\pro00044.ini"));
  EXPECT_EQ(::GetFileAttributesW(folder_.File(L"missing").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(PromptsFileTest, TranslatedFileRenamesTextsAndKeepsTheOthers) {
  WriteFileBytes(path_, Utf16File(L"[prompts]\r\nID_FILE=\"&Datei\"\r\nAPP_NAME=\"Velmora Skripteditor\"\r\n"
                                  L"IDS_FILE_REVERT=\"Zeile 1\\nZeile \\\"2\\\"\"\r\n"));
  LoadPrompts(path_);
  EXPECT_EQ(Text(TextId::ID_FILE), L"&Datei");
  EXPECT_EQ(Text(TextId::APP_NAME), L"Velmora Skripteditor");
  EXPECT_EQ(Text(TextId::IDS_FILE_REVERT), L"Zeile 1\nZeile \"2\"");
  EXPECT_EQ(Text(TextId::ID_EDIT), L"&Edit");
  EXPECT_FALSE(TextTable()[Row(TextId::ID_EDIT)].builtInText);
  ASSERT_TRUE(TextTable()[Row(TextId::ID_FILE)].builtInText);
  EXPECT_EQ(*TextTable()[Row(TextId::ID_FILE)].builtInText, L"&File");
}

TEST_F(PromptsFileTest, OlderFileWithoutSomeKeysIsReadAndNotExtended) {
  WriteFileBytes(path_, Utf16File(L"[prompts]\r\nID_EDIT=\"&Bearbeiten\"\r\n"));
  std::vector<unsigned char> before = ReadFileBytes(path_);
  WritePromptsTemplate(path_);
  LoadPrompts(path_);
  EXPECT_EQ(ReadFileBytes(path_), before);
  EXPECT_EQ(Text(TextId::ID_EDIT), L"&Bearbeiten");
  EXPECT_EQ(Text(TextId::ID_FILE), L"&File");
}

TEST_F(PromptsFileTest, AnsiFileIsRead) {
  WriteFileBytes(path_, std::string("[prompts]\r\nID_FILE=\"&Fichier\"\r\nIDS_OPEN_FILE=\"Ouvrir caf\xE9\"\r\n"));
  LoadPrompts(path_);
  EXPECT_EQ(Text(TextId::ID_FILE), L"&Fichier");
  EXPECT_EQ(Text(TextId::IDS_OPEN_FILE), L"Ouvrir " + WideFromAnsi("caf\xE9"));
}

TEST_F(PromptsFileTest, LoadingAgainPutsBackRowsTheNewFileLacks) {
  WriteFileBytes(path_, Utf16File(L"ID_FILE=\"one\" ID_EDIT=\"two\""));
  LoadPrompts(path_);
  EXPECT_EQ(Text(TextId::ID_EDIT), L"two");
  WriteFileBytes(path_, Utf16File(L"ID_FILE=\"three\""));
  LoadPrompts(path_);
  EXPECT_EQ(Text(TextId::ID_FILE), L"three");
  EXPECT_EQ(*TextTable()[Row(TextId::ID_FILE)].builtInText, L"&File");
  EXPECT_EQ(Text(TextId::ID_EDIT), L"&Edit");
  EXPECT_FALSE(TextTable()[Row(TextId::ID_EDIT)].builtInText);
}

TEST_F(PromptsFileTest, TextEndingInABackslashRunsOnToTheNextQuote) {
  SetLoadedText(Row(TextId::APP_NAME), L"Editor\\");
  WritePromptsTemplate(path_);
  RestoreDefaultTexts();
  LoadPrompts(path_);
  EXPECT_EQ(Text(TextId::APP_NAME), L"Editor\"\r\nIDS_APPDESCRIPTION=");
  EXPECT_EQ(Text(TextId::IDS_APPDESCRIPTION), L"Velmora Script");
}

TEST_F(PromptsFileTest, MissingClosingQuoteAtTheEndOfTheFile) {
  WriteFileBytes(path_, Utf16File(L"ID_FILE=\"&Datei\r\n"));
  LoadPrompts(path_);
  EXPECT_EQ(Text(TextId::ID_FILE), L"&Datei\r\n");
  WriteFileBytes(path_, std::string("ID_EDIT=\""));
  LoadPrompts(path_);
  EXPECT_EQ(Text(TextId::ID_EDIT), L"");
  EXPECT_EQ(Text(TextId::ID_FILE), L"&File");
}

TEST_F(PromptsFileTest, MissingOrEmptyFileChangesNothing) {
  SetLoadedText(Row(TextId::ID_FILE), L"kept");
  LoadPrompts(folder_.File(L"missing.ini"));
  EXPECT_EQ(Text(TextId::ID_FILE), L"kept");
  // An empty file is read: every row gets its built-in text.
  WriteFileBytes(path_, std::string());
  LoadPrompts(path_);
  EXPECT_EQ(CurrentTexts(), builtIn_);
}

TEST_F(PromptsFileTest, FileTooLargeToBeAPromptsFileIsNotRead) {
  std::string content = "ID_FILE=\"big\"\r\n";
  content.resize(kMaxPromptsFileBytes + 1, ' ');
  WriteFileBytes(path_, content);
  LoadPrompts(path_);
  EXPECT_EQ(Text(TextId::ID_FILE), L"&File");

  content.resize(kMaxPromptsFileBytes);
  WriteFileBytes(path_, content);
  LoadPrompts(path_);
  EXPECT_EQ(Text(TextId::ID_FILE), L"big");
}

}  // namespace
