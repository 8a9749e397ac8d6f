// The database is loaded first when the main window is created, so the page
// made then already colours the interface's names, and is released when the
// window goes.
#include <windows.h>

#include <SciLexer.h>
#include <Scintilla.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/api_assistance.h"
#include "api/api_data_file.h"
#include "base/process_state.h"
#include "documents/pages.h"
#include "support/api_fixture.h"
#include "resources/resource_ids.h"
#include "support/editor_messages.h"
#include "support/keyboard_messages.h"
#include "support/temp_folder.h"

namespace {

using ApiStartupTest = ApiWindowFixture;

int StyleOfWord(HWND editor, const char* text, int at) {
  Sci(editor, SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(text));
  Sci(editor, SCI_COLOURISE, 0, -1);
  return static_cast<int>(Sci(editor, SCI_GETSTYLEAT, at));
}

TEST_F(ApiStartupTest, ThePageMadeAtStartColoursTheInterfacesNames) {
  EditorPage* page = CurrentPage();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(Api(), nullptr);
  EXPECT_EQ(Api()->keywordList, std::string("Lib.Write Lib.Wipe Lib.Rate Say MyTool "));
  struct Case {
    const char* text;
    int at;
    int style;
  } cases[] = {
      {"Lib.Write(x)", 0, SCE_LUA_WORD5}, {"Lib.Write(x)", 8, SCE_LUA_WORD5},  {"  Say(x)", 2, SCE_LUA_WORD5},
      {"MyTool()", 0, SCE_LUA_WORD5},     {"Other(x)", 0, SCE_LUA_IDENTIFIER}, {"Lib.Writer", 0, SCE_LUA_IDENTIFIER},
  };
  for (const Case& c : cases) EXPECT_EQ(StyleOfWord(page->editor, c.text, c.at), c.style) << c.text;
  // A page made later gets them too.
  EditorPage* later = AddPage();
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(StyleOfWord(later->editor, "Say(1)", 0), SCE_LUA_WORD5);
}

TEST_F(ApiStartupTest, TheDatabaseGoesWithTheMainWindow) {
  ASSERT_NE(Api(), nullptr);
  Process().closing = true;
  ::DestroyWindow(window());
  EXPECT_EQ(Api(), nullptr);
}

struct FolderCase {
  const char* what;
  bool writeData;
  std::vector<uint8_t> data;  // written as "APIData.dat" when writeData
  const char* user;           // "APIUser.txt", none when null
  std::string keywords;
  bool constants;
};

std::vector<uint8_t> Packed(std::wstring_view text, uint32_t version) {
  std::vector<uint8_t> payload;
  for (wchar_t c : text) {
    payload.push_back(static_cast<uint8_t>(c));
    payload.push_back(static_cast<uint8_t>(c >> 8));
  }
  std::vector<uint8_t> file = PackApiData(payload);
  for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<uint8_t>(version >> (8 * i));
  return file;
}

TEST(ApiStartup, EachFileIsReadOnItsOwn) {
  const FolderCase cases[] = {
      {"both files", true, Packed(L"HD|A\r\nCN|K\r\n", 257), "U(x)\r\n", "A U ", true},
      {"version 256", true, Packed(L"HD|A\r\nCN|K\r\n", 256), "U(x)\r\n", "U ", false},
      {"version 258", true, Packed(L"HD|A\r\nCN|K\r\n", 258), "U(x)\r\n", "U ", false},
      {"binary noise",
       true,
       {0x4C, 0x5A, 0x53, 0x53, 1, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x12},
       nullptr,
       "",
       false},
      {"an empty data file", true, {}, "U\r\n", "U ", false},
      {"no files", false, {}, nullptr, "", false},
  };
  for (const FolderCase& c : cases) {
    TempFolder folder;
    if (c.writeData) WriteFileBytes(folder.File(L"APIData.dat"), std::string(c.data.begin(), c.data.end()));
    if (c.user) WriteFileBytes(folder.File(L"APIUser.txt"), std::string(c.user));
    LoadApiAssistance(folder.path() + L"\\");
    ASSERT_NE(Api(), nullptr) << c.what;
    EXPECT_EQ(Api()->keywordList, c.keywords) << c.what;
    EXPECT_EQ(Api()->constants != nullptr, c.constants) << c.what;
    ReleaseApiAssistance();
    EXPECT_EQ(Api(), nullptr);
  }
}

TEST(ApiStartup, TheFilesAreNeverWritten) {
  TempFolder folder;
  const std::vector<uint8_t> data = Packed(L"HD|A\r\n", 257);
  WriteFileBytes(folder.File(L"APIData.dat"), std::string(data.begin(), data.end()));
  WriteFileBytes(folder.File(L"APIUser.txt"), std::string("U\r\n"));
  LoadApiAssistance(folder.path());
  ReleaseApiAssistance();
  EXPECT_EQ(ReadFileString(folder.File(L"APIData.dat")), std::string(data.begin(), data.end()));
  EXPECT_EQ(ReadFileString(folder.File(L"APIUser.txt")), "U\r\n");
  EXPECT_EQ(FolderContent(folder.path()), (std::vector<std::wstring>{L"APIData.dat", L"APIUser.txt"}));
}

}  // namespace

namespace {

TEST(ApiStartup, ADatabaseReadAheadIsTakenOnlyForItsOwnFolder) {
  TempFolder first, second;
  const std::vector<uint8_t> a = Packed(L"HD|FromFirst\r\n", 257);
  const std::vector<uint8_t> b = Packed(L"HD|FromSecond\r\n", 257);
  WriteFileBytes(first.File(L"APIData.dat"), std::string(a.begin(), a.end()));
  WriteFileBytes(second.File(L"APIData.dat"), std::string(b.begin(), b.end()));

  PrefetchApiAssistance(first.path() + L"\\");
  LoadApiAssistance(first.path() + L"\\");
  ASSERT_NE(Api(), nullptr);
  EXPECT_EQ(Api()->keywordList, std::string("FromFirst "));
  ReleaseApiAssistance();

  PrefetchApiAssistance(first.path() + L"\\");
  LoadApiAssistance(second.path() + L"\\");
  ASSERT_NE(Api(), nullptr);
  EXPECT_EQ(Api()->keywordList, std::string("FromSecond "));
  ReleaseApiAssistance();

  // Read ahead twice, the first reading is dropped.
  PrefetchApiAssistance(second.path() + L"\\");
  PrefetchApiAssistance(first.path() + L"\\");
  LoadApiAssistance(first.path() + L"\\");
  EXPECT_EQ(Api()->keywordList, std::string("FromFirst "));
  ReleaseApiAssistance();
}

}  // namespace

namespace {

// The program as the build leaves it, with the default database beside it.
class DefaultDatabaseTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    savedExeFolder_ = Process().exeFolder;
    Process().exeFolder = folder.substr(0, folder.rfind(L'\\') + 1);
    MainWindowFixture::SetUp();
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    Process().exeFolder = savedExeFolder_;
  }

 private:
  std::wstring savedExeFolder_;
};

TEST_F(DefaultDatabaseTest, TheStandardLibraryIsOfferedOnTheFirstStart) {
  EditorPage* page = CurrentPage();
  ASSERT_NE(page, nullptr);
  TypeKeys(page->editor, "local s = string.fo");
  ASSERT_NE(page->popupList, nullptr);
  wchar_t entry[64] = {};
  ASSERT_EQ(::SendMessageW(page->popupList, LB_GETCOUNT, 0, 0), 1);
  ::SendMessageW(page->popupList, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(entry));
  EXPECT_STREQ(entry, L"format");
  PressKey(page->editor, VK_ESCAPE, 0x1B);

  TypeKeys(page->editor, " * math.p");
  SendCommand(CMD_CONSTANT_LIST);
  ASSERT_NE(page->popupList, nullptr);
  ASSERT_EQ(::SendMessageW(page->popupList, LB_GETCOUNT, 0, 0), 1);
  ::SendMessageW(page->popupList, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(entry));
  EXPECT_STREQ(entry, L"math.pi");
}

}  // namespace
