// Encrypt Script and Sign Script through the real main window, with the
// script engine library's stand-in found by name in a folder added to the
// library search, and the dialogs and message boxes answered as a user would.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "base/process_state.h"
#include "documents/document_io.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/accessibility_check.h"
#include "support/dialog_answers.h"
#include "support/editor_messages.h"
#include "support/engine_double_control.h"
#include "support/main_window_fixture.h"
#include "support/message_pump.h"
#include "support/temp_folder.h"
#include "base/text_helpers.h"

namespace {

constexpr DWORD kCopyDialogFlags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
constexpr wchar_t kCopyFilterText[] = L"Lua (.lua)\0*.lua\0Lua Extension Script (.lux)\0*.lux\0All Files (*.*)\0*.*\0";
// Each text with its terminator, as the answers record it.
const std::wstring kCopyFilter(kCopyFilterText, std::size(kCopyFilterText) - 1);

std::wstring Upper(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), ::towupper);
  return text;
}

bool IsEngineLoaded() { return ::GetModuleHandleW(L"script_engine.dll") != nullptr; }

class PackagingTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    libraryFolder_ = ::AddDllDirectory(EngineDoubleFolder().c_str());
    ASSERT_NE(libraryFolder_, nullptr);
    // Between the program and the answers: what else the save dialog was
    // given.
    previousFileAnswerer_ = SetFileDialogAnswerer([this](FileDialogKind kind, OPENFILENAMEW& request) {
      fileRequests_.push_back(request);
      return previousFileAnswerer_(kind, request);
    });
    PumpMessages(10);
  }

  void TearDown() override {
    SetFileDialogAnswerer(std::move(previousFileAnswerer_));
    if (libraryFolder_) ::RemoveDllDirectory(libraryFolder_);
    MainWindowFixture::TearDown();
    PumpMessages(10);
  }

  EditorPage* LoadedScript(const std::wstring& path, const std::string& text = "print('plain')\n") {
    WriteFileBytes(path, text);
    return LoadDocument(path) ? CurrentPage() : nullptr;
  }

  // The texts of the message boxes shown since the last look, each checked
  // for its caption, owner and buttons.
  std::vector<std::wstring> BoxTexts() {
    std::vector<std::wstring> texts;
    for (size_t i = boxesSeen_; i < boxes_.shown().size(); ++i) {
      const MessageBoxRequest& box = boxes_.shown()[i];
      EXPECT_EQ(box.caption, L"Velmora Script Editor");
      EXPECT_EQ(box.owner, window());
      EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
      texts.push_back(box.text);
    }
    boxesSeen_ = boxes_.shown().size();
    return texts;
  }

  // Takes the stand-in out of the library search.
  void RemoveLibraryFolder() {
    if (libraryFolder_) ::RemoveDllDirectory(libraryFolder_);
    libraryFolder_ = nullptr;
  }

  TempFolder scripts_;
  EngineDouble engine_;
  MessageBoxAnswers boxes_;
  FileDialogAnswers fileDialogs_;
  DialogAnswers dialogs_;
  std::vector<OPENFILENAMEW> fileRequests_;

 private:
  DLL_DIRECTORY_COOKIE libraryFolder_ = nullptr;
  FileDialogAnswerer previousFileAnswerer_;
  size_t boxesSeen_ = 0;
};

// ---- Encrypt Script ----

TEST_F(PackagingTest, EncryptRefusesAPageNeverSavedOrChangedSinceWithoutAskingWhere) {
  SendCommand(CMD_NEW);
  SendCommand(CMD_ENCRYPT);
  EXPECT_EQ(BoxTexts(),
            std::vector<std::wstring>{L"This file has not been saved, please save the file before encrypting."});

  EditorPage* page = LoadedScript(scripts_.File(L"changed.lua"));
  ASSERT_NE(page, nullptr);
  Type(*page, "x = 1\n");
  SendCommand(CMD_ENCRYPT);
  EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{
                            L"This file has changed since it was last saved, please save the file before encrypting."});
  EXPECT_TRUE(fileDialogs_.shown().empty());
  EXPECT_TRUE(engine_.Log().empty());
}

TEST_F(PackagingTest, EncryptAsksWhereWithTheSaveDialogAndACancelEndsIt) {
  ASSERT_NE(LoadedScript(scripts_.File(L"asked.lua")), nullptr);
  fileDialogs_.Queue({false, L""});
  SendCommand(CMD_ENCRYPT);
  ASSERT_EQ(fileDialogs_.shown().size(), 1u);
  EXPECT_EQ(fileDialogs_.shown()[0].kind, FileDialogKind::Save);
  EXPECT_EQ(fileDialogs_.shown()[0].title, L"Save Encrypted As");
  EXPECT_EQ(fileDialogs_.shown()[0].filter, kCopyFilter);
  EXPECT_EQ(fileDialogs_.shown()[0].flags, kCopyDialogFlags);
  ASSERT_EQ(fileRequests_.size(), 1u);
  EXPECT_EQ(fileRequests_[0].hwndOwner, window());
  EXPECT_EQ(fileRequests_[0].nMaxFile, static_cast<DWORD>(MAX_PATH));
  EXPECT_EQ(fileRequests_[0].nFilterIndex, 0u);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_TRUE(engine_.Log().empty());
}

TEST_F(PackagingTest, EncryptShowsTheLibrarysOutcomeAndFreesTheLibrary) {
  EditorPage* page = LoadedScript(scripts_.File(L"outcomes.lua"));
  ASSERT_NE(page, nullptr);
  const std::wstring destination = scripts_.File(L"outcomes.encrypted.lua");
  struct Case {
    int result;
    const wchar_t* text;
  };
  const Case cases[] = {
      {0, L"File was successfully encrypted."},
      {1, L"File encryption failed to open file."},
      {2, L"File encryption failed to read file."},
      {3, L"File encryption failed, file already encrypted."},
      {4, L"File encryption failed to write file."},
      {5, L"xFile encryption failed."},
      {-1, L"xFile encryption failed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    engine_.ClearLog();
    engine_.Set(L"ENCRYPT_RESULT", c.result);
    fileDialogs_.Queue({true, destination});
    SendCommand(CMD_ENCRYPT);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{c.text});
    EXPECT_EQ(engine_.Lines(L"Encrypt"),
              std::vector<std::wstring>{L"Encrypt|" + *page->path + L"|" + destination + L"|caller"});
    EXPECT_FALSE(IsEngineLoaded()) << "loaded for the one call";
    EXPECT_EQ(::GetFocus(), page->editor);
  }
  // Encrypted to another file: no plain copy.
  EXPECT_FALSE(IsExistingFile(scripts_.File(L"outcomes_plaintext.lua")));
}

TEST_F(PackagingTest, EncryptingAScriptOverItsOwnFileKeepsAPlainCopyBesideIt) {
  ::CreateDirectoryW(scripts_.File(L"my.scripts").c_str(), nullptr);
  struct Case {
    const char* name;
    std::wstring script;
    bool otherCase;  // the path is typed in other letter case
    std::wstring plainCopy;
  };
  const Case cases[] = {
      {"the same path", scripts_.File(L"own.lua"), false, scripts_.File(L"own_plaintext.lua")},
      {"in other letter case", scripts_.File(L"Cased.lua"), true, scripts_.File(L"Cased_plaintext.lua")},
      {"no extension, a dot in the folder", scripts_.File(L"my.scripts\\tool"), false,
       scripts_.File(L"my.scripts\\tool_plaintext.lua")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorPage* page = LoadedScript(c.script, "print('kept plain')\n");
    ASSERT_NE(page, nullptr);
    fileDialogs_.Queue({true, c.otherCase ? Upper(c.script) : c.script});
    SendCommand(CMD_ENCRYPT);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"File was successfully encrypted."});
    ASSERT_TRUE(IsExistingFile(c.plainCopy));
    EXPECT_EQ(ReadFileString(c.plainCopy), "print('kept plain')\n");
    EXPECT_EQ(ReadFileString(c.script), "DES!print('kept plain')\n");
    // The page still shows the plain text.
    EXPECT_EQ(EditorText(page->editor), "print('kept plain')\n");
  }
}

TEST_F(PackagingTest, EncryptWithoutTheLibraryFails) {
  ASSERT_NE(LoadedScript(scripts_.File(L"no library.lua")), nullptr);
  RemoveLibraryFolder();
  fileDialogs_.Queue({true, scripts_.File(L"nowhere.lua")});
  SendCommand(CMD_ENCRYPT);
  EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"xFile encryption failed."});
}

// ---- Sign Script ----

class SignTest : public PackagingTest {
 protected:
  void SetUp() override {
    PackagingTest::SetUp();
    Process().signingEnabled = true;
  }
  void TearDown() override {
    Process().signingEnabled = false;
    PackagingTest::TearDown();
  }
};

// What the version dialog showed when it came up.
struct Shown {
  std::wstring major;
  std::wstring minor;
};

std::wstring ItemTextOf(HWND dialog, int id) {
  wchar_t text[64] = {};
  ::GetDlgItemTextW(dialog, id, text, 64);
  return text;
}

// An answer that notes what the dialog showed, types the version and presses
// the button.
DialogAnswers::Answer Answer(Shown& shown, const wchar_t* major, const wchar_t* minor, int button) {
  return [&shown, major, minor, button](HWND dialog) {
    shown = {ItemTextOf(dialog, 1025), ItemTextOf(dialog, 1039)};
    if (major) ::SetDlgItemTextW(dialog, 1025, major);
    if (minor) ::SetDlgItemTextW(dialog, 1039, minor);
    PressButton(dialog, button);
  };
}

TEST_F(SignTest, OnlyWithSigningEnabled) {
  ASSERT_NE(LoadedScript(scripts_.File(L"not enabled.lua")), nullptr);
  Process().signingEnabled = false;
  SendCommand(CMD_SIGN);
  EXPECT_TRUE(dialogs_.shown().empty());
  EXPECT_TRUE(engine_.Log().empty());
}

TEST_F(SignTest, TheVersionDialogIsSeededByTheLibraryAndReachableByKeyboard) {
  EditorPage* page = LoadedScript(scripts_.File(L"seeded.lua"));
  ASSERT_NE(page, nullptr);
  engine_.Set(L"SIGN_MAJOR", 0);
  engine_.Set(L"SIGN_MINOR", 7);
  Shown shown;
  std::vector<std::wstring> unnamed, mnemonicProblems;
  LONG_PTR majorStyle = 0, minorStyle = 0;
  std::wstring caption;
  dialogs_.Queue([&](HWND dialog) {
    unnamed = UnnamedControls(dialog);
    mnemonicProblems = DialogMnemonicProblems(dialog);
    majorStyle = ::GetWindowLongPtrW(::GetDlgItem(dialog, 1025), GWL_STYLE);
    minorStyle = ::GetWindowLongPtrW(::GetDlgItem(dialog, 1039), GWL_STYLE);
    wchar_t text[64] = {};
    ::GetWindowTextW(dialog, text, 64);
    caption = text;
    Answer(shown, nullptr, nullptr, IDCANCEL)(dialog);
  });
  SendCommand(CMD_SIGN);
  ASSERT_EQ(dialogs_.shown(), std::vector<int>{121});
  EXPECT_EQ(caption, L"Sign...");
  // A major version of 0 shows as 1.
  EXPECT_EQ(shown.major, L"1");
  EXPECT_EQ(shown.minor, L"7");
  EXPECT_TRUE(majorStyle & ES_NUMBER);
  EXPECT_TRUE(minorStyle & ES_NUMBER);
  EXPECT_EQ(unnamed, std::vector<std::wstring>{});
  EXPECT_EQ(mnemonicProblems, std::vector<std::wstring>{});
  // The library was asked with cleared parameters; Cancel ends the command.
  EXPECT_EQ(engine_.Log(), std::vector<std::wstring>{L"Message|" + *page->path + L"|16|0|0|(none)|0|0|caller"});
  EXPECT_TRUE(fileDialogs_.shown().empty());
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(::GetFocus(), page->editor);
}

TEST_F(SignTest, APageNeverSavedOrChangedSinceIsRefusedOnlyAfterTheVersion) {
  struct Case {
    const char* name;
    bool untitled;
    const wchar_t* text;
    Shown expected;
  };
  const Case cases[] = {
      {"never saved", true, L"This file has not been saved, please save the file before signing.", {L"1", L"0"}},
      {"changed",
       false,
       L"This file has changed since it was last saved, please save the file before signing.",
       {L"3", L"0"}},
  };
  engine_.Set(L"SIGN_MAJOR", 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.ClearLog();
    if (c.untitled) {
      SendCommand(CMD_NEW);
    } else {
      EditorPage* page = LoadedScript(scripts_.File(L"changed before signing.lua"));
      ASSERT_NE(page, nullptr);
      Type(*page, "x = 1\n");
    }
    Shown shown;
    dialogs_.Queue(Answer(shown, nullptr, nullptr, IDOK));
    SendCommand(CMD_SIGN);
    EXPECT_EQ(shown.major, c.expected.major);
    EXPECT_EQ(shown.minor, c.expected.minor);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{c.text});
    EXPECT_TRUE(fileDialogs_.shown().empty());
    // A page without a path asks the library nothing.
    EXPECT_EQ(engine_.Lines(L"Message|").size(), c.untitled ? 0u : 1u);
  }
}

TEST_F(SignTest, SigningWritesTheTypedVersionAndRevertsOnlyOntoTheExactOwnPath) {
  const std::wstring path = scripts_.File(L"signed.lua");
  EditorPage* page = LoadedScript(path, "print('to sign')\n");
  ASSERT_NE(page, nullptr);
  struct Case {
    const char* name;
    const wchar_t* major;
    const wchar_t* minor;
    std::wstring destination;
    const wchar_t* signResult;
    bool library;
    std::wstring sentVersion;  // in the message to the library
    const wchar_t* text;
    std::string pageText;  // afterwards
  };
  const std::string plain = "print('to sign')\n";
  const Case cases[] = {
      {"another file", L"4", L"12", scripts_.File(L"signed copy.lua"), L"1", true, L"4|12",
       L"File was successfully signed.", plain},
      {"empty and too large read as 0", L"", L"99999999999", scripts_.File(L"zeros.lua"), L"1", true, L"0|0",
       L"File was successfully signed.", plain},
      {"the library fails", L"2", L"1", scripts_.File(L"failed.lua"), L"0", true, L"2|1", L"File signing failed.",
       plain},
      {"its own file in other letter case", L"5", L"6", Upper(path), L"1", true, L"5|6",
       L"File was successfully signed.", plain},
      {"its own file", L"7", L"8", path, L"1", true, L"7|8", L"File was successfully signed.",
       "-- signed 7.8\n" + plain},
      {"no library", L"1", L"0", scripts_.File(L"no library.lua"), L"1", false, L"", L"File signing failed.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.ClearLog();
    engine_.Set(L"SIGN_RESULT", c.signResult);
    if (!c.library) RemoveLibraryFolder();
    // A signing over the file in other letter case wrote it too.
    WriteFileBytes(path, plain);
    const std::string before = EditorText(page->editor);
    Shown shown;
    dialogs_.Queue(Answer(shown, c.major, c.minor, IDOK));
    fileDialogs_.Queue({true, c.destination});
    SendCommand(CMD_SIGN);
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{c.text});
    ASSERT_FALSE(fileDialogs_.shown().empty());
    EXPECT_EQ(fileDialogs_.shown().back().title, L"Save Signed As");
    EXPECT_EQ(fileDialogs_.shown().back().flags, kCopyDialogFlags);
    if (c.library) {
      EXPECT_EQ(engine_.Lines(L"Message|" + path + L"|17"),
                std::vector<std::wstring>{L"Message|" + path + L"|17|0|0|" + c.destination + L"|" + c.sentVersion +
                                          L"|caller"});
    }
    EXPECT_EQ(EditorText(page->editor), c.pageText.empty() ? before : c.pageText);
    EXPECT_FALSE(IsEngineLoaded());
  }
}

}  // namespace
