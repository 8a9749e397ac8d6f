// Where the help file is looked for.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "desktop/help.h"

namespace {

TEST(HelpPathTest, TheLanguageFolderWinsWhenItHoldsTheFileElseTheFileBesideTheProgram) {
  struct Case {
    const wchar_t* exeFolder;
    bool isVistaOrLater;
    std::set<std::wstring> files;  // the files that exist
    const wchar_t* chosen;
  };
  const wchar_t* common = L"C:\\ProgramData";
  const Case cases[] = {
      // Windows 6 or later: under Velmora and the program folder's name.
      {L"C:\\Tools\\Editor",
       true,
       {L"C:\\ProgramData\\Velmora\\Editor\\Language\\scr_00044.chm"},
       L"C:\\ProgramData\\Velmora\\Editor\\Language\\scr_00044.chm"},
      {L"C:\\Tools\\Editor", true, {}, L"C:\\Tools\\Editor\\scr_00044.chm"},
      // Only the folder's last name counts.
      {L"D:\\A\\B\\Scripts",
       true,
       {L"C:\\ProgramData\\Velmora\\Scripts\\Language\\scr_00044.chm"},
       L"C:\\ProgramData\\Velmora\\Scripts\\Language\\scr_00044.chm"},
      // A file of the earlier systems' place is not looked for on later ones.
      {L"C:\\Tools\\Editor",
       true,
       {L"C:\\Tools\\Editor\\Language\\scr_00044.chm"},
       L"C:\\Tools\\Editor\\scr_00044.chm"},
      // Before Windows 6: the Language folder beside the program.
      {L"C:\\Tools\\Editor",
       false,
       {L"C:\\Tools\\Editor\\Language\\scr_00044.chm"},
       L"C:\\Tools\\Editor\\Language\\scr_00044.chm"},
      {L"C:\\Tools\\Editor", false, {}, L"C:\\Tools\\Editor\\scr_00044.chm"},
      // A program in a drive root has no folder name: its help is beside it.
      {L"C:", true, {L"C:\\ProgramData\\Velmora\\Language\\scr_00044.chm"}, L"C:\\scr_00044.chm"},
      {L"C:", false, {L"C:\\Language\\scr_00044.chm"}, L"C:\\Language\\scr_00044.chm"},
  };
  for (const Case& c : cases) {
    const std::wstring chosen = ChooseHelpPath(c.exeFolder, c.isVistaOrLater, common,
                                               [&](const std::wstring& path) { return c.files.count(path) > 0; });
    EXPECT_EQ(chosen, c.chosen) << testing::PrintToString(std::wstring(c.exeFolder)) << " " << c.isVistaOrLater;
  }
}

TEST(HelpPathTest, AnEmptySharedFolderGivesAPathFromTheRoot) {
  // A system that cannot name the shared application data folder: the
  // candidate begins with "\Velmora", as every other such path does.
  std::wstring asked;
  ChooseHelpPath(L"C:\\Tools\\Editor", true, L"", [&](const std::wstring& path) {
    asked = path;
    return false;
  });
  EXPECT_EQ(asked, L"\\Velmora\\Editor\\Language\\scr_00044.chm");
}

}  // namespace
