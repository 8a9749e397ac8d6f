// The packer for authors: its commands as functions, then the program itself
// as an author runs it, on the default database and on random texts.
#include "apidata/packer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "api/api_data_file.h"
#include "api/api_database.h"
#include "apidata/text_encoding.h"
#include "base/handles.h"
#include "support/temp_folder.h"

namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::vector<uint8_t> FileBytes(const std::wstring& path) {
  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.rfind(L'\\'));
}

std::wstring DefaultText() {
  const std::string unix = SCRIPT_EDITOR_DEFAULT_API_TEXT;
  // The source folder as Wine sees it: through drive Z:, the root.
  std::wstring path = L"Z:";
  for (char c : unix) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
  return path;
}

struct DecodeCase {
  const char* what;
  std::vector<uint8_t> bytes;
  std::optional<std::u16string> text;
};

class DecodeTextFileCases : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTextFileCases, ReadTheEncodings) {
  std::string error;
  EXPECT_EQ(DecodeTextFile(GetParam().bytes, error), GetParam().text) << GetParam().what << ": " << error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DecodeTextFileCases,
    ::testing::Values(DecodeCase{"plain ASCII", Bytes("HD|A\r\n"), u"HD|A\r\n"},
                      DecodeCase{"UTF-8 with its mark", {0xEF, 0xBB, 0xBF, 'H', 0xC3, 0xA9}, u"H\u00E9"},
                      DecodeCase{"UTF-8 beyond the basic plane", {0xF0, 0x9F, 0x98, 0x80}, u"\U0001F600"},
                      DecodeCase{"UTF-16LE with its mark", {0xFF, 0xFE, 'H', 0, 0xE9, 0}, u"H\u00E9"},
                      DecodeCase{"UTF-16BE with its mark", {0xFE, 0xFF, 0, 'H', 0, 0xE9}, u"H\u00E9"},
                      DecodeCase{"UTF-16 of an odd length", {0xFF, 0xFE, 'H'}, std::nullopt},
                      DecodeCase{"a lone continuation byte", {'a', 0x80}, std::nullopt},
                      DecodeCase{"an overlong form", {0xC0, 0xAF}, std::nullopt},
                      DecodeCase{"an encoded surrogate", {0xED, 0xA0, 0x80}, std::nullopt},
                      DecodeCase{"a cut sequence", {'a', 0xE2, 0x82}, std::nullopt},
                      DecodeCase{"an ANSI byte", {'t', 0xE9}, std::nullopt}, DecodeCase{"empty", {}, u""}));

TEST(Packer, PackThenUnpackGivesTheTextBackByteForByte) {
  const std::vector<uint8_t> utf8 = Bytes("HD|Lib.\xC3\xA9\r\nDS|x\r\n");
  const PackerResult packed = PackTaggedText(utf8);
  ASSERT_TRUE(packed.bytes) << packed.error;
  EXPECT_TRUE(packed.warnings.empty());
  // The editor reads it as the same text.
  EXPECT_EQ(DecodeApiText(*packed.bytes), std::wstring(L"HD|Lib.\u00E9\r\nDS|x\r\n"));
  const PackerResult back = UnpackToText(*packed.bytes, TextForm::Utf8);
  ASSERT_TRUE(back.bytes) << back.error;
  EXPECT_EQ(*back.bytes, utf8);

  const std::vector<uint8_t> utf16 = {0xFF, 0xFE, 'H', 0, 'D', 0, '|', 0, 0x00, 0xD8, '\r', 0, '\n', 0};
  const PackerResult packed16 = PackTaggedText(utf16);
  ASSERT_TRUE(packed16.bytes);
  EXPECT_FALSE(UnpackToText(*packed16.bytes, TextForm::Utf8).bytes) << "a lone surrogate has no UTF-8 form";
  EXPECT_EQ(UnpackToText(*packed16.bytes, TextForm::Utf16).bytes, utf16);
}

TEST(Packer, RandomTextsRoundTripExactly) {
  std::mt19937 random(99);
  for (int run = 0; run < 200; ++run) {
    std::u16string text(random() % 9000, u' ');
    for (char16_t& c : text)
      c = random() % 4 == 0 ? static_cast<char16_t>(random()) : static_cast<char16_t>(u'A' + random() % 8);
    std::vector<uint8_t> file = {0xFF, 0xFE};
    const std::vector<uint8_t> units = Utf16Bytes(text);
    file.insert(file.end(), units.begin(), units.end());
    const PackerResult packed = PackTaggedText(file);
    ASSERT_TRUE(packed.bytes) << packed.error;
    EXPECT_EQ(UnpackToText(*packed.bytes, TextForm::Utf16).bytes, file) << "run " << run;
  }
}

TEST(Packer, WarnsOfWhatTheEditorWouldReadDifferently) {
  EXPECT_EQ(PackTaggedText(Bytes("HD|A\nHD|B\n")).warnings.size(), 1u) << "no CR line ends";
  EXPECT_EQ(PackTaggedText(Bytes(std::string("HD|A\r\n\0HD|B\r\n", 13))).warnings.size(), 1u) << "a zero unit";
  const std::vector<uint8_t> cut = {'L', 'Z', 'S', 'S', 1, 1, 0, 0, 100, 0, 0, 0, 0xFF, 'H', 0};
  const PackerResult unpacked = UnpackToText(cut, TextForm::Utf16);
  ASSERT_TRUE(unpacked.bytes);
  EXPECT_EQ(unpacked.warnings.size(), 1u) << "the stream ends before the declared size";
  EXPECT_FALSE(UnpackToText(Bytes("not a database"), TextForm::Utf8).bytes);
}

TEST(Packer, CheckListsTheLinesTheEditorIgnores) {
  const CheckResult result =
      CheckTaggedText(Bytes("DS|early\r\nHD|F\r\nPD|x\r\nplain\r\nCN|K\r\nCN|K\r\nCD|d\r\nCN|\r\nCD|e\r\n"));
  ASSERT_TRUE(result.usable);
  std::vector<size_t> lines;
  for (const IgnoredTextLine& line : result.ignored) lines.push_back(line.line);
  EXPECT_EQ(lines, (std::vector<size_t>{1, 3, 4, 6, 7, 8, 9}));
  EXPECT_EQ(result.ignored[0].text, "DS|early");
  EXPECT_EQ(result.ignored[2].reason, "no tag");
  // A packed file is checked the same way.
  const PackerResult packed = PackTaggedText(Bytes("HD|F\r\nplain\r\n"));
  const CheckResult fromFile = CheckTaggedText(*packed.bytes);
  ASSERT_EQ(fromFile.ignored.size(), 1u);
  EXPECT_EQ(fromFile.ignored[0].line, 2u);
}

TEST(Packer, TheDefaultDatabaseIsCleanAndTheBuildPackedItExactly) {
  const std::vector<uint8_t> text = FileBytes(DefaultText());
  ASSERT_FALSE(text.empty());
  const CheckResult check = CheckTaggedText(text);
  ASSERT_TRUE(check.usable) << check.error;
  EXPECT_TRUE(check.ignored.empty()) << check.ignored.front().line << ": " << check.ignored.front().reason;
  EXPECT_TRUE(check.warnings.empty());

  const std::vector<uint8_t> beside = FileBytes(ProgramFolder() + L"\\APIData.dat");
  const PackerResult unpacked = UnpackToText(beside, TextForm::Utf8);
  ASSERT_TRUE(unpacked.bytes) << unpacked.error;
  EXPECT_EQ(*unpacked.bytes, text);

  ApiDatabase database;
  database.apiText = DecodeApiText(beside);
  ParseApiText(database);
  int functions = 0;
  for (const UserData* f = database.FirstFunction(); f; f = f->Next()) {
    ++functions;
    EXPECT_TRUE(f->prototype && f->description && f->returnDescription)
        << std::string(f->name->begin(), f->name->end());
  }
  EXPECT_GT(functions, 90);
  EXPECT_TRUE(ConstantExists(database, L"math.pi"));
  EXPECT_TRUE(ConstantExists(database, L"math.huge"));
}

// Runs the packer as an author would; its exit code.
DWORD RunPacker(const std::wstring& arguments) {
  std::wstring command = L"\"" + ProgramFolder() + L"\\apidata.exe\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &process))
    return 0xFFFFFFFF;
  UniqueKernelHandle thread(process.hThread);
  UniqueKernelHandle child(process.hProcess);
  ::WaitForSingleObject(child.get(), 60000);
  DWORD code = 0xFFFFFFFF;
  ::GetExitCodeProcess(child.get(), &code);
  return code;
}

TEST(PackerProgram, PacksUnpacksAndChecksFiles) {
  TempFolder folder;
  const std::wstring text = folder.File(L"my api.txt");
  WriteFileBytes(text, std::string("HD|Mine.Go\r\nPT|Mine.Go(x)\r\nzz\r\n"));
  EXPECT_EQ(RunPacker(L"pack \"" + text + L"\" \"" + folder.File(L"APIData.dat") + L"\""), 0u);
  EXPECT_EQ(DecodeApiText(FileBytes(folder.File(L"APIData.dat"))),
            std::wstring(L"HD|Mine.Go\r\nPT|Mine.Go(x)\r\nzz\r\n"));
  EXPECT_EQ(RunPacker(L"unpack \"" + folder.File(L"APIData.dat") + L"\" \"" + folder.File(L"back.txt") + L"\""), 0u);
  EXPECT_EQ(ReadFileString(folder.File(L"back.txt")), "HD|Mine.Go\r\nPT|Mine.Go(x)\r\nzz\r\n");
  // Lines the editor ignores make the check fail; a clean text passes.
  EXPECT_EQ(RunPacker(L"check \"" + text + L"\""), 1u);
  EXPECT_EQ(RunPacker(L"check \"" + DefaultText() + L"\""), 0u);
  EXPECT_EQ(RunPacker(L"check \"" + folder.File(L"missing.txt") + L"\""), 2u);
  EXPECT_EQ(RunPacker(L"frobnicate"), 2u);
}

}  // namespace
