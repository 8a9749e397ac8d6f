#include "support/api_fixture.h"

#include <vector>

#include "api/api_data_file.h"
#include "base/process_state.h"

const wchar_t kFixtureApiText[] =
    L"HD|Lib.Write\r\n"
    L"DS|Writes a text to the braille display.\r\n"
    L"PT|Lib.Write(text, mode)\r\n"
    L"PA|text\r\n"
    L"PD|The text to write.\r\n"
    L"PA|mode\r\n"
    L"PD|How the text is written.\r\n"
    L"PP|1,2,3\r\n"
    L"RD|Nothing.\r\n"
    L"HD|Lib.Wipe\r\n"
    L"DS|Clears the display.\r\n"
    L"PT|Lib.Wipe()\r\n"
    L"HD|Lib.Rate\r\n"
    L"DS|Sets the speech rate.\r\n"
    L"PT|Lib.Rate(rate)\r\n"
    L"PA|rate\r\n"
    L"PD|One of the rate constants.\r\n"
    L"PP|SPEECH_*\r\n"
    L"RD|The rate before.\r\n"
    L"HD|Say\r\n"
    L"PT|Say(text)\r\n"
    L"PA|text\r\n"
    L"CN|SPEECH_RATE\r\n"
    L"CD|The rate of speech.\r\n"
    L"CN|VOLUME\r\n"
    L"CD|The volume.\r\n"
    L"CN|SPEECH_PITCH\r\n"
    L"CD|The pitch of speech.\r\n";

const char kFixtureUserFunctions[] = "MyTool(first, second)\r\n";

void WriteApiDataFile(const std::wstring& folder, std::wstring_view text) {
  std::vector<uint8_t> payload;
  for (wchar_t c : text) {
    payload.push_back(static_cast<uint8_t>(c & 0xFF));
    payload.push_back(static_cast<uint8_t>(c >> 8));
  }
  const std::vector<uint8_t> file = PackApiData(payload);
  WriteFileBytes(folder + L"\\APIData.dat", std::string(file.begin(), file.end()));
}

void ApiWindowFixture::SetUp() {
  WriteApiDataFile(programFolder_.path(), kFixtureApiText);
  WriteFileBytes(programFolder_.File(L"APIUser.txt"), std::string(kFixtureUserFunctions));
  savedExeFolder_ = Process().exeFolder;
  Process().exeFolder = programFolder_.path() + L"\\";
  MainWindowFixture::SetUp();
}

void ApiWindowFixture::TearDown() {
  MainWindowFixture::TearDown();
  Process().exeFolder = savedExeFolder_;
}
