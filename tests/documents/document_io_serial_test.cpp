// Loading and saving through the real main window and its pages, with the
// message boxes and file dialogs answered by the test.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <SciLexer.h>
#include <Scintilla.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "base/process_state.h"
#include "config/editor_styling.h"
#include "config/settings_store.h"
#include "documents/document_io.h"
#include "documents/pages.h"
#include "support/editor_messages.h"
#include "resources/resource_ids.h"
#include "support/dialog_answers.h"
#include "support/full_volume.h"
#include "support/main_window_fixture.h"
#include "support/message_pump.h"
#include "support/temp_folder.h"

using namespace std::string_view_literals;

namespace {

std::string Bytes(const std::wstring& path) {
  auto bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

std::string EditorText(HWND editor) {
  std::string text(static_cast<size_t>(Sci(editor, SCI_GETLENGTH)) + 1, '\0');
  Sci(editor, SCI_GETTEXT, text.size(), reinterpret_cast<sptr_t>(text.data()));
  text.pop_back();
  return text;
}

std::string Patterned(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>("-- line\r\nx = 1\n\0\r"[i % 17]);
  return bytes;
}

class DocumentIoTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    PumpMessages(10);
  }

  void TearDown() override {
    MainWindowFixture::TearDown();
    PumpMessages(10);
  }

  bool Load(const std::wstring& path) { return LoadDocument(path); }

  // A page of the current tab with the given text, not yet saved.
  EditorPage* TypedPage(const std::string& text) {
    SendCommand(CMD_NEW);
    EditorPage* page = CurrentPage();
    Sci(page->editor, SCI_ADDTEXT, text.size(), reinterpret_cast<sptr_t>(text.data()));
    return page;
  }

  MessageBoxAnswers boxes_;
  FileDialogAnswers dialogs_;
};

struct ContentCase {
  const char* name;
  std::string bytes;
};

TEST_F(DocumentIoTest, OpenAndSaveKeepEveryByte) {
  const ContentCase cases[] = {
      {"empty", ""},
      {"one byte", "D"},
      {"three bytes", "DES"},
      {"UTF-8 mark", "\xEF\xBB\xBFprint('\xC3\xA9')\r\n"},
      {"CR", "a\rb\r"},
      {"LF", "a\nb\n"},
      {"CR LF", "a\r\nb\r\n"},
      {"NUL bytes", std::string("a\0b\0\r\n", 6)},
      {"more than one block", Patterned(kFileBlockSize * 2 + 5)},
  };
  for (const auto& c : cases) {
    const std::wstring path = folder().File(L"script.lua");
    WriteFileBytes(path, c.bytes);
    const int tabs = TabCount();
    ASSERT_TRUE(Load(path)) << c.name;
    EditorPage* page = CurrentPage();
    EXPECT_EQ(TabCount(), tabs + 1) << c.name;
    EXPECT_EQ(page->modified, 0) << c.name;
    EXPECT_EQ(page->path, path) << c.name;
    EXPECT_EQ(EditorText(page->editor), c.bytes) << c.name;

    WriteFileBytes(path, std::string("overwritten"));
    EXPECT_EQ(SendCommand(CMD_SAVE), 1) << c.name;
    EXPECT_EQ(Bytes(path), c.bytes) << c.name;
  }
  EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(DocumentIoTest, RefusedFilesOpenNoPage) {
  WriteFileBytes(folder().File(L"enc.lua"), std::string("DES!\x10\x20"));
  const std::wstring missing = folder().File(L"missing.lua");
  const int tabs = TabCount();
  EXPECT_FALSE(Load(folder().File(L"enc.lua")));
  EXPECT_FALSE(Load(missing));
  EXPECT_EQ(TabCount(), tabs);
  ASSERT_EQ(boxes_.shown().size(), 2u);
  EXPECT_EQ(boxes_.shown()[0].text, L"File is encrypted and can not be opened.");
  EXPECT_EQ(boxes_.shown()[0].type, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_EQ(boxes_.shown()[1].text, L"Could not open file " + missing + L".");
  EXPECT_EQ(boxes_.shown()[1].type, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(boxes_.shown()[1].caption, L"Velmora Script Editor");
  EXPECT_EQ(boxes_.shown()[1].owner, window());
}

TEST_F(DocumentIoTest, AFailedSaveKeepsTheFileAndThePageModified) {
  FullVolume volume;
  if (!volume.mounted()) GTEST_SKIP() << "no small volume can be mounted here";
  const std::wstring path = volume.path() + L"\\script.lua";
  WriteFileBytes(path, std::string("old = 1\r\n"));
  ASSERT_TRUE(Load(path));
  EditorPage* page = CurrentPage();
  const std::string big = Patterned(3 * 1024 * 1024);
  Sci(page->editor, SCI_ADDTEXT, big.size(), reinterpret_cast<sptr_t>(big.data()));
  ASSERT_EQ(page->modified, 1);

  EXPECT_EQ(SendCommand(CMD_SAVE), 0);
  EXPECT_EQ(Bytes(path), "old = 1\r\n");
  EXPECT_EQ(page->modified, 1);
  EXPECT_TRUE(Sci(page->editor, SCI_GETMODIFY));
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].text, L"Save failed (error 112)");
  EXPECT_EQ(boxes_.shown()[0].type, static_cast<UINT>(MB_ICONWARNING));
  ::DeleteFileW(path.c_str());
}

TEST_F(DocumentIoTest, AccessDeniedNamesThePath) {
  const std::wstring locked = folder().File(L"locked.lua");
  WriteFileBytes(locked, std::string("keep"));
  ASSERT_TRUE(Load(locked));
  ASSERT_TRUE(::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
  EditorPage* page = CurrentPage();
  Sci(page->editor, SCI_ADDTEXT, 4, reinterpret_cast<sptr_t>("lost"));

  EXPECT_EQ(SendCommand(CMD_SAVE), 0);
  EXPECT_FALSE(SaveDocument(folder().path(), *page));
  ::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(Bytes(locked), "keep");
  EXPECT_EQ(page->modified, 1);
  ASSERT_EQ(boxes_.shown().size(), 2u);
  EXPECT_EQ(boxes_.shown()[0].text, L"Couldn't write to '" + locked + L"'.");
  EXPECT_EQ(boxes_.shown()[1].text, L"Couldn't write to '" + folder().path() + L"'.");
}

TEST_F(DocumentIoTest, SaveAsAppliesTheNameRuleAndRelabelsTheTab) {
  struct Case {
    const wchar_t* chosen;
    DWORD filter;
    const wchar_t* file;
  } cases[] = {{L"readme", 1, L"readme.lua"}, {L"readme", 2, L"readme.lux"}, {L"notes.txt", 2, L"notes.txt"}};
  for (const auto& c : cases) {
    EditorPage* page = TypedPage("print(1)\r\n");
    dialogs_.Queue({true, folder().File(c.chosen), c.filter});
    EXPECT_EQ(SendCommand(CMD_SAVE), 1) << c.file;  // no path yet: Save goes on as Save As
    EXPECT_EQ(Bytes(folder().File(c.file)), "print(1)\r\n") << c.file;
    EXPECT_EQ(page->path, folder().File(c.file));
    EXPECT_EQ(TabLabel(Pages().currentTab), c.file);
    EXPECT_EQ(page->modified, 0);
  }
  ASSERT_FALSE(dialogs_.shown().empty());
  const auto& shown = dialogs_.shown()[0];
  EXPECT_EQ(shown.kind, FileDialogKind::Save);
  EXPECT_EQ(shown.title, L"Save As");
  EXPECT_EQ(shown.filter, L"Lua (.lua)\0*.lua\0Lua Extension Script (.lux)\0*.lux\0All Files (*.*)\0*.*\0"sv);
  EXPECT_EQ(shown.flags, static_cast<DWORD>(OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));

  EditorPage* page = TypedPage("x");
  EXPECT_EQ(SendCommand(CMD_SAVE_AS), 0);  // cancelled
  EXPECT_FALSE(page->path);
}

TEST_F(DocumentIoTest, OpenCommandShowsTheOpenDialog) {
  WriteFileBytes(folder().File(L"a.lua"), std::string("a = 1"));
  dialogs_.Queue({true, folder().File(L"a.lua")});
  SendCommand(CMD_OPEN);
  EXPECT_EQ(EditorText(CurrentPage()->editor), "a = 1");
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].kind, FileDialogKind::Open);
  EXPECT_EQ(dialogs_.shown()[0].title, L"Open File");
  EXPECT_EQ(dialogs_.shown()[0].filter,
            L"Lua (.lua)\0*.lua\0Lua Extension Script (.lux)\0*.lux\0Script Prompt files (.ini)\0*.ini\0"
            L"All Files (*.*)\0*.*\0"sv);
  EXPECT_EQ(dialogs_.shown()[0].flags, static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY));
}

TEST_F(DocumentIoTest, SaveAllSavesTheLastTabFirst) {
  // The start-up page stays first; three new pages follow it.
  TypedPage("one");
  TypedPage("two");
  TypedPage("three");
  dialogs_.Queue({true, folder().File(L"first.lua")});
  dialogs_.Queue({true, folder().File(L"second.lua")});
  dialogs_.Queue({true, folder().File(L"third.lua")});
  SendCommand(CMD_SAVE_ALL);  // the fourth dialog, for the empty start-up page, is cancelled
  EXPECT_EQ(Bytes(folder().File(L"first.lua")), "three");
  EXPECT_EQ(Bytes(folder().File(L"second.lua")), "two");
  EXPECT_EQ(Bytes(folder().File(L"third.lua")), "one");
  EXPECT_EQ(dialogs_.shown().size(), 4u);
}

TEST_F(DocumentIoTest, RevertReloadsTheFileAndRefusesAnEncryptedOne) {
  const std::wstring path = folder().File(L"r.lua");
  const std::string content = Patterned(kFileBlockSize + 100);
  WriteFileBytes(path, content);
  ASSERT_TRUE(Load(path));
  EditorPage* page = CurrentPage();
  Sci(page->editor, SCI_ADDTEXT, 5, reinterpret_cast<sptr_t>("edit "));
  boxes_.Queue(IDYES);
  SendCommand(CMD_REVERT);
  EXPECT_EQ(EditorText(page->editor).size(), content.size());
  EXPECT_TRUE(EditorText(page->editor) == content);
  EXPECT_EQ(page->modified, 0);
  EXPECT_FALSE(Sci(page->editor, SCI_CANUNDO));
  ASSERT_EQ(boxes_.shown().size(), 1u);
  EXPECT_EQ(boxes_.shown()[0].text, L"Current changes will be lost. Do you wish to continue?");
  EXPECT_EQ(boxes_.shown()[0].type, static_cast<UINT>(MB_ICONWARNING | MB_YESNO));

  WriteFileBytes(path, std::string("DES!secret"));
  SendCommand(CMD_REVERT);  // not modified: no prompt
  ASSERT_EQ(boxes_.shown().size(), 2u);
  EXPECT_EQ(boxes_.shown()[1].text, L"File is encrypted and can not be opened.");
  // A file that cannot be shown leaves the page as it was.
  EXPECT_TRUE(EditorText(page->editor) == content);

  Sci(page->editor, SCI_ADDTEXT, 1, reinterpret_cast<sptr_t>("x"));
  boxes_.Queue(IDNO);
  SendCommand(CMD_REVERT);  // answering No keeps the changes
  EXPECT_EQ(boxes_.shown().size(), 3u);
  EXPECT_EQ(EditorText(page->editor).size(), content.size() + 1);
}

TEST_F(DocumentIoTest, RevertOfAFileThatIsGoneKeepsTheTextAndItsModifiedMark) {
  const std::wstring path = folder().File(L"gone.lua");
  WriteFileBytes(path, std::string("x = 1\n"));
  ASSERT_TRUE(Load(path));
  EditorPage* page = CurrentPage();
  Sci(page->editor, SCI_ADDTEXT, 6, reinterpret_cast<sptr_t>("y = 2\n"));
  ASSERT_TRUE(::DeleteFileW(path.c_str()));

  boxes_.Queue(IDYES);
  SendCommand(CMD_REVERT);
  ASSERT_EQ(boxes_.shown().size(), 2u);
  EXPECT_EQ(boxes_.shown()[1].text, L"Could not open file " + path + L".");
  EXPECT_EQ(EditorText(page->editor), "y = 2\nx = 1\n");
  EXPECT_EQ(page->modified, 1);
  EXPECT_EQ(TabLabel(1), L"gone.lua *");

  // Closing it still asks, so the text is not lost without a word.
  boxes_.Queue(IDCANCEL);
  Pages().menuTab = 1;
  EXPECT_EQ(SendCommand(CMD_TAB_CLOSE), 0);
  EXPECT_EQ(boxes_.shown().size(), 3u);
  EXPECT_EQ(TabCount(), 2);
}

TEST_F(DocumentIoTest, RevertReadsAUtf16SettingsPageAgain) {
  const std::wstring path = folder().File(L"prompts.ini");
  const auto utf16 = [](std::wstring_view text) {
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
      bytes += static_cast<char>(c & 0xFF);
      bytes += static_cast<char>(c >> 8);
    }
    return bytes;
  };
  WriteFileBytes(path, utf16(L"[prompts]\r\nA=\"1\"\r\n"));
  ASSERT_TRUE(Load(path));
  EditorPage* page = CurrentPage();
  WriteFileBytes(path, utf16(L"[prompts]\r\nA=\"\u00e9\"\r\n"));
  SendCommand(CMD_REVERT);
  EXPECT_EQ(EditorText(page->editor), "[prompts]\r\nA=\"\xC3\xA9\"\r\n");
  EXPECT_NE(Sci(page->editor, SCI_GETREADONLY), 0);
  EXPECT_EQ(page->modified, 0);
}

TEST_F(DocumentIoTest, RevertWidensTheLineNumberMarginForALongerFile) {
  ASSERT_TRUE(Styling().lineNumbersEnabled);
  const std::wstring path = folder().File(L"grows.lua");
  WriteFileBytes(path, "x = 1\n");
  ASSERT_TRUE(Load(path));
  EditorPage* page = CurrentPage();
  const sptr_t shortWidth = Sci(page->editor, SCI_GETMARGINWIDTHN, 0);

  std::string longer;
  for (int i = 0; i < 20000; ++i) longer += "x = 1\n";
  WriteFileBytes(path, longer);
  SendCommand(CMD_REVERT);
  EXPECT_GT(Sci(page->editor, SCI_GETMARGINWIDTHN, 0), shortWidth);
}

TEST_F(DocumentIoTest, Utf16SettingsPagesAreReadOnlyAndKeepTheirFormat) {
  const std::string file = std::string("\xFF\xFE[\0p\0]\0\r\0\n\0k\0=\0\xE9\0", 18);
  const std::wstring path = folder().File(L"pro00044.ini");
  WriteFileBytes(path, file);
  ASSERT_TRUE(Load(path));
  EditorPage* page = CurrentPage();
  EXPECT_EQ(EditorText(page->editor), "[p]\r\nk=\xC3\xA9");
  EXPECT_TRUE(Sci(page->editor, SCI_GETREADONLY));
  EXPECT_EQ(Sci(page->editor, SCI_GETCODEPAGE), SC_CP_UTF8);
  EXPECT_EQ(Sci(page->editor, SCI_GETLEXER), SCLEX_PROPERTIES);

  WriteFileBytes(path, std::string("changed elsewhere"));
  EXPECT_EQ(SendCommand(CMD_SAVE), 1);  // nothing to save: the file is not rewritten
  EXPECT_EQ(Bytes(path), "changed elsewhere");

  dialogs_.Queue({true, folder().File(L"copy.ini"), 3});
  EXPECT_EQ(SendCommand(CMD_SAVE_AS), 1);
  EXPECT_EQ(Bytes(folder().File(L"copy.ini")), file);
}

TEST_F(DocumentIoTest, EightBitSettingsFilesOpenAsTheyAre) {
  const std::wstring path = folder().File(L"plain.ini");
  WriteFileBytes(path, std::string("[a]\r\nb=1\r\n"));
  ASSERT_TRUE(Load(path));
  EditorPage* page = CurrentPage();
  EXPECT_EQ(EditorText(page->editor), "[a]\r\nb=1\r\n");
  EXPECT_FALSE(Sci(page->editor, SCI_GETREADONLY));
  EXPECT_EQ(SendCommand(CMD_SAVE), 1);
  EXPECT_EQ(Bytes(path), "[a]\r\nb=1\r\n");
}

// The caret starts on the comment above the first definition, so no
// function is shown; one on the first line is shown at once.
TEST_F(DocumentIoTest, OpenedScriptShowsTheFunctionAtTheCaret) {
  struct Case {
    const char* text;
    LRESULT selection;
  };
  const Case cases[] = {
      {"-- two handlers\nfunction A()\nend\nfunction B()\nend\n", CB_ERR},
      {"function A()\nend\nfunction B()\nend\n", 0},
  };
  for (const Case& c : cases) {
    const std::wstring path = folder().File(L"handlers.lua");
    WriteFileBytes(path, std::string(c.text));
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(::SendMessageW(Main().functionList, CB_GETCOUNT, 0, 0), 2) << c.text;
    EXPECT_EQ(::SendMessageW(Main().functionList, CB_GETCURSEL, 0, 0), c.selection) << c.text;
  }
}

TEST_F(DocumentIoTest, SavingWhileClosingWritesButSetsNoSavePoint) {
  const std::wstring path = folder().File(L"c.lua");
  WriteFileBytes(path, std::string("a"));
  ASSERT_TRUE(Load(path));
  EditorPage* page = CurrentPage();
  Sci(page->editor, SCI_ADDTEXT, 1, reinterpret_cast<sptr_t>("b"));
  Process().closing = true;
  EXPECT_TRUE(SaveDocument(path, *page));
  Process().closing = false;
  EXPECT_EQ(Bytes(path), "ba");
  EXPECT_TRUE(Sci(page->editor, SCI_GETMODIFY));
}

TEST_F(DocumentIoTest, OpenRequestsFromOtherInstancesAreChecked) {
  const std::wstring path = folder().File(L"handed.lua");
  WriteFileBytes(path, std::string("handed = true"));
  std::wstring payload = path + L'\0';
  const int tabs = TabCount();
  COPYDATASTRUCT wrongCode{4405, static_cast<DWORD>(payload.size() * 2), payload.data()};
  COPYDATASTRUCT unterminated{COPYDATA_OPEN_FILE, static_cast<DWORD>(path.size() * 2), payload.data()};
  ::SendMessageW(window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&wrongCode));
  ::SendMessageW(window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&unterminated));
  EXPECT_EQ(TabCount(), tabs);
  COPYDATASTRUCT good{COPYDATA_OPEN_FILE, static_cast<DWORD>(payload.size() * 2), payload.data()};
  EXPECT_EQ(::SendMessageW(window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&good)), 0);
  EXPECT_EQ(TabCount(), tabs + 1);
  EXPECT_EQ(EditorText(CurrentPage()->editor), "handed = true");
}

// A drop handle as the shell builds it: DROPFILES followed by a double-
// terminated list of wide paths. DragFinish frees it.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
  std::wstring list;
  for (const auto& p : paths) list += p + L'\0';
  list += L'\0';
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(drop + 1, list.data(), list.size() * sizeof(wchar_t));
  ::GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

TEST_F(DocumentIoTest, DroppingFilesOpensOnlyTheFirst) {
  std::vector<std::wstring> paths;
  for (const wchar_t* name : {L"d1.lua", L"d2.lua", L"d3.lua"}) {
    paths.push_back(folder().File(name));
    WriteFileBytes(paths.back(), std::string("dropped"));
  }
  const int tabs = TabCount();
  ::SendMessageW(window(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0);
  EXPECT_EQ(TabCount(), tabs + 1);
  EXPECT_EQ(CurrentPage()->path, paths[0]);
}

}  // namespace
