// The real main window started beside a small API database of its own: a
// folder holding "APIData.dat" (packed from the text below) and
// "APIUser.txt" is the program's folder while the window is created, so its
// creation loads them as start-up does.
#pragma once

#include <string>

#include "support/main_window_fixture.h"
#include "support/temp_folder.h"

// The database text of the fixture, one tagged line each.
extern const wchar_t kFixtureApiText[];
// Its user functions.
extern const char kFixtureUserFunctions[];

// Writes "APIData.dat" for the text into the folder.
void WriteApiDataFile(const std::wstring& folder, std::wstring_view text);

class ApiWindowFixture : public MainWindowFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  const TempFolder& programFolder() const { return programFolder_; }

 private:
  TempFolder programFolder_;
  std::wstring savedExeFolder_;
};
