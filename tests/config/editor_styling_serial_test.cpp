#include <windows.h>

#include <SciLexer.h>
#include <Scintilla.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/handles.h"
#include "app/main_window.h"
#include "base/process_state.h"
#include "config/editor_styling.h"
#include "config/settings_store.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "base/scintilla_editor.h"
#include "support/editor_messages.h"
#include "support/main_window_fixture.h"
#include "support/temp_settings.h"

namespace {

void Write(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
  WriteSetting(section, key, std::wstring(value));
}

// The styling switches as a test found them, given back with no API keyword
// source when it ends.
class SavedStyling {
 public:
  SavedStyling() : saved_(Styling()) {}
  ~SavedStyling() {
    Styling() = saved_;
    SetApiKeywordSource(nullptr);
  }
  SavedStyling(const SavedStyling&) = delete;
  SavedStyling& operator=(const SavedStyling&) = delete;

 private:
  StylingSwitches saved_;
};

// A settings file of its own and a bare editor window for each test.
class EditorStylingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RegisterWindowClasses());
    editor_.reset(::CreateWindowExW(0, L"Scintilla", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(editor_);
    sci_ = Editor(editor_.get());
  }
  void TearDown() override { Process().closing = false; }

  HWND editor() const { return editor_.get(); }
  Editor& sci() { return sci_; }
  sptr_t Fore(int style) const { return Sci(editor(), SCI_STYLEGETFORE, style); }
  sptr_t Back(int style) const { return Sci(editor(), SCI_STYLEGETBACK, style); }

 private:
  TempSettings settings_;
  SavedStyling styling_;
  UniqueWindow editor_;
  Editor sci_;
};

TEST_F(EditorStylingTest, SyntaxHighlightingMustBeUpperCaseOn) {
  struct {
    const wchar_t* value;
    int lexer;
  } const cases[] = {{L"ON", SCLEX_LUA}, {L"on", SCLEX_NULL}, {L"OFF", SCLEX_NULL}, {L"", SCLEX_NULL}};
  Sci(editor(), SCI_SETTEXT, 0, reinterpret_cast<sptr_t>("-- note"));
  for (const auto& c : cases) {
    Write(L"Editor", L"Syntax Highlighting", c.value);
    EXPECT_TRUE(ApplyEditorSettings(sci()));
    EXPECT_EQ(Sci(editor(), SCI_GETLEXER), c.lexer) << std::wstring(c.value);
    // Turned off again after being on, no colour of the Lua lexer stays.
    EXPECT_EQ(Sci(editor(), SCI_GETSTYLEAT, 0), c.lexer == SCLEX_LUA ? SCE_LUA_COMMENTLINE : 0);
  }
}

TEST_F(EditorStylingTest, StyleColoursFallBackToTheEditorColours) {
  Write(L"Editor", L"FontColor Foreground", L"255,255,255");
  Write(L"Editor", L"FontColor Background", L"0,0,0");
  Write(L"Syntax Highlighting", L"Block Comment Foreground", L"0,128,0");
  Write(L"Syntax Highlighting", L"Block Comment Background", L"208,240,240");
  Write(L"Syntax Highlighting", L"Document Comment Foreground", L"1,2,3");
  Write(L"Syntax Highlighting", L"Number Foreground", L"255,0");     // not a colour
  Write(L"Syntax Highlighting", L"Keyword Foreground", L"1,2,3,4");  // not a colour
  Write(L"Syntax Highlighting", L"String Foreground", L"300,0,0");
  ApplyEditorSettings(sci());

  const COLORREF white = RGB(255, 255, 255);
  const COLORREF black = RGB(0, 0, 0);
  EXPECT_EQ(Fore(STYLE_DEFAULT), white);
  EXPECT_EQ(Back(STYLE_DEFAULT), black);
  EXPECT_EQ(Fore(SCE_LUA_COMMENT), RGB(0, 128, 0));
  EXPECT_EQ(Back(SCE_LUA_COMMENT), RGB(208, 240, 240));
  EXPECT_EQ(Fore(SCE_LUA_COMMENTDOC), RGB(1, 2, 3));
  EXPECT_EQ(Back(SCE_LUA_COMMENTDOC), black);
  EXPECT_EQ(Fore(SCE_LUA_NUMBER), white);
  EXPECT_EQ(Fore(SCE_LUA_WORD), white);
  EXPECT_EQ(Fore(SCE_LUA_STRING), RGB(44, 0, 0));
  for (int style : {SCE_LUA_DEFAULT, SCE_LUA_WORD8, SCE_LUA_IDENTIFIER, SCE_LUA_CHARACTER}) {
    EXPECT_EQ(Fore(style), white) << style;
    EXPECT_EQ(Back(style), black) << style;
  }
  // Read after the styling, a colour falls back to the editor colours too.
  EXPECT_EQ(ReadStyleColour(L"Syntax Highlighting", L"Operator", true), black);
}

TEST_F(EditorStylingTest, WithoutEditorColoursTheSystemColoursApply) {
  ApplyEditorSettings(sci());
  EXPECT_EQ(Fore(STYLE_DEFAULT), static_cast<sptr_t>(::GetSysColor(COLOR_WINDOWTEXT)));
  EXPECT_EQ(Back(SCE_LUA_OPERATOR), static_cast<sptr_t>(::GetSysColor(COLOR_WINDOW)));
}

TEST_F(EditorStylingTest, FontSizeIsSentOnlyWhenItIsAPositiveNumber) {
  struct {
    const wchar_t* value;
    int expected;
  } const cases[] = {{L"14", 14}, {L"0", 14}, {L"big", 14}, {nullptr, 11}, {L"9", 9}};
  for (const auto& c : cases) {
    WriteSetting(L"Editor", L"FontSize", c.value ? std::optional<std::wstring>(c.value) : std::nullopt);
    ApplyEditorSettings(sci());
    EXPECT_EQ(Sci(editor(), SCI_STYLEGETSIZE, STYLE_DEFAULT), c.expected) << (c.value ? c.value : L"(missing)");
    EXPECT_EQ(Sci(editor(), SCI_STYLEGETSIZE, SCE_LUA_DEFAULT), c.expected);
  }
}

TEST_F(EditorStylingTest, FontAndTabWidthFromTheSettingsOrTheirDefaults) {
  char font[64] = {};
  ApplyEditorSettings(sci());
  Sci(editor(), SCI_STYLEGETFONT, STYLE_DEFAULT, reinterpret_cast<sptr_t>(font));
  EXPECT_STREQ(font, "Courier New");
  EXPECT_EQ(Sci(editor(), SCI_GETTABWIDTH), 4);

  Write(L"Editor", L"FontStyle", L"Lucida Console");
  Write(L"Editor", L"TabSize", L"2");
  ApplyEditorSettings(sci());
  Sci(editor(), SCI_STYLEGETFONT, SCE_LUA_DEFAULT, reinterpret_cast<sptr_t>(font));
  EXPECT_STREQ(font, "Lucida Console");
  EXPECT_EQ(Sci(editor(), SCI_GETTABWIDTH), 2);
}

TEST_F(EditorStylingTest, LineNumberMarginFitsTheLineCount) {
  std::string text;
  for (int i = 1; i < 1234; ++i) text += "x\n";
  Write(L"Editor", L"Line Numbers", L"ON");
  ApplyEditorSettings(sci());
  const auto digit = Sci(editor(), SCI_TEXTWIDTH, STYLE_LINENUMBER, reinterpret_cast<sptr_t>("0"));
  EXPECT_TRUE(Styling().lineNumbersEnabled);
  EXPECT_EQ(Sci(editor(), SCI_GETMARGINWIDTHN, 0), digit + 4);

  Sci(editor(), SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(text.c_str()));
  ASSERT_EQ(Sci(editor(), SCI_GETLINECOUNT), 1234);
  UpdateLineNumberMargin(sci());
  EXPECT_EQ(Sci(editor(), SCI_GETMARGINWIDTHN, 0), 4 * digit + 4);
}

TEST_F(EditorStylingTest, LineNumbersOffLeavesTheMarginAlone) {
  Sci(editor(), SCI_SETMARGINWIDTHN, 0, 0);
  Write(L"Editor", L"Line Numbers", L"On");
  ApplyEditorSettings(sci());
  EXPECT_FALSE(Styling().lineNumbersEnabled);
  EXPECT_EQ(Sci(editor(), SCI_GETMARGINWIDTHN, 0), 0);
}

TEST_F(EditorStylingTest, SwitchesFollowTheirOwnRules) {
  struct {
    const wchar_t* autoComplete;  // null: missing
    const wchar_t* tracing;       // null: missing
    bool tracingBefore;
    bool expectAutoComplete;
    bool expectTracing;
  } const cases[] = {
      {nullptr, nullptr, true, true, true}, {L"", L"", false, true, false},     {L"ON", L"ON", false, true, true},
      {L"OFF", L"OFF", true, false, false}, {L"on", L"on", true, false, false},
  };
  for (const auto& c : cases) {
    auto value = [](const wchar_t* v) { return v ? std::optional<std::wstring>(v) : std::nullopt; };
    WriteSetting(L"Editor", L"AutoComplete", value(c.autoComplete));
    WriteSetting(L"Editor", L"DebugFunctionTracing", value(c.tracing));
    Styling().functionTracingEnabled = c.tracingBefore;
    ApplyEditorSettings(sci());
    EXPECT_EQ(Styling().autoCompleteEnabled, c.expectAutoComplete) << (c.autoComplete ? c.autoComplete : L"-");
    EXPECT_EQ(Styling().functionTracingEnabled, c.expectTracing) << (c.tracing ? c.tracing : L"-");
  }
}

TEST_F(EditorStylingTest, WhileClosingTheLexerAndTabWidthAreLeftAsTheyAre) {
  Write(L"Editor", L"Syntax Highlighting", L"ON");
  Write(L"Editor", L"TabSize", L"7");
  Sci(editor(), SCI_SETTABWIDTH, 3);
  Process().closing = true;
  ApplyEditorSettings(sci());
  EXPECT_EQ(Sci(editor(), SCI_GETLEXER), SCLEX_NULL);
  EXPECT_EQ(Sci(editor(), SCI_GETTABWIDTH), 3);
}

TEST_F(EditorStylingTest, ApiKeywordsAreSentOnlyWhenTheListExists) {
  Write(L"Editor", L"Syntax Highlighting", L"ON");
  Sci(editor(), SCI_SETTEXT, 0, reinterpret_cast<sptr_t>("SayString"));
  ApplyEditorSettings(sci());
  EXPECT_EQ(Sci(editor(), SCI_GETSTYLEAT, 0), SCE_LUA_IDENTIFIER);

  SetApiKeywordSource([] { return std::optional<std::string>(); });
  ApplyEditorSettings(sci());
  EXPECT_EQ(Sci(editor(), SCI_GETSTYLEAT, 0), SCE_LUA_IDENTIFIER);

  SetApiKeywordSource([] { return std::optional<std::string>("SayString SpeakText "); });
  ApplyEditorSettings(sci());
  EXPECT_EQ(Sci(editor(), SCI_GETSTYLEAT, 0), SCE_LUA_WORD5);
}

TEST_F(EditorStylingTest, FixedKeywordSetsColourTheirWords) {
  Write(L"Editor", L"Syntax Highlighting", L"ON");
  struct {
    const char* word;
    int style;
  } const cases[] = {{"while", SCE_LUA_WORD},
                     {"tostring", SCE_LUA_WORD2},
                     {"string.format", SCE_LUA_WORD3},
                     {"luacomE.CreateObject", SCE_LUA_WORD4},
                     {"package.seeall", SCE_LUA_WORD4}};
  for (const auto& c : cases) {
    Sci(editor(), SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(c.word));
    ApplyEditorSettings(sci());
    EXPECT_EQ(Sci(editor(), SCI_GETSTYLEAT, 0), c.style) << c.word;
  }
}

struct FirstRunColours {
  int style;
  std::optional<COLORREF> foreground;  // none: the window text colour
  std::optional<COLORREF> background;  // none: the window colour
};

// The colours an editor shows with the settings a first run writes: the
// declared defaults, and the system colours where a default is empty or a
// style has no setting of its own.
const FirstRunColours kFirstRunColours[] = {
    {STYLE_DEFAULT, std::nullopt, std::nullopt},
    {SCE_LUA_DEFAULT, std::nullopt, std::nullopt},
    {SCE_LUA_COMMENT, RGB(0, 128, 0), RGB(208, 240, 240)},
    {SCE_LUA_COMMENTLINE, RGB(0, 128, 0), std::nullopt},
    {SCE_LUA_COMMENTDOC, RGB(0, 128, 0), std::nullopt},
    {SCE_LUA_NUMBER, RGB(0, 128, 128), std::nullopt},
    {SCE_LUA_WORD, RGB(0, 0, 128), std::nullopt},
    {SCE_LUA_WORD2, RGB(0, 0, 128), std::nullopt},
    {SCE_LUA_WORD3, RGB(0, 0, 128), std::nullopt},
    {SCE_LUA_WORD4, RGB(0, 0, 128), std::nullopt},
    {SCE_LUA_WORD5, RGB(0, 0, 0), RGB(255, 255, 192)},
    {SCE_LUA_WORD6, std::nullopt, std::nullopt},
    {SCE_LUA_WORD7, std::nullopt, std::nullopt},
    {SCE_LUA_WORD8, std::nullopt, std::nullopt},
    {SCE_LUA_STRING, RGB(128, 0, 128), std::nullopt},
    {SCE_LUA_STRINGEOL, RGB(128, 0, 128), std::nullopt},
    {SCE_LUA_PREPROCESSOR, RGB(0, 0, 0), std::nullopt},
    {SCE_LUA_OPERATOR, RGB(0, 0, 0), std::nullopt},
    {SCE_LUA_IDENTIFIER, RGB(0, 0, 0), std::nullopt},
    {SCE_LUA_CHARACTER, RGB(128, 0, 128), std::nullopt},
};

TEST_F(EditorStylingTest, AFirstRunShowsTheDefaultColours) {
  FillMissingSettings();
  ApplyEditorSettings(sci());
  const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF window = ::GetSysColor(COLOR_WINDOW);
  for (const FirstRunColours& c : kFirstRunColours) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(Fore(c.style), static_cast<sptr_t>(c.foreground.value_or(text)));
    EXPECT_EQ(Back(c.style), static_cast<sptr_t>(c.background.value_or(window)));
  }
}

// The table's "2" is what the file holds after a start-up; an editor styled
// while the key is missing gets a tab width of 4.
TEST_F(EditorStylingTest, RemovedTabSizeGivesTabsOfFourUntilTheNextStartUp) {
  FillMissingSettings();
  ApplyEditorSettings(sci());
  EXPECT_EQ(Sci(editor(), SCI_GETTABWIDTH), 2);
  WriteSetting(L"Editor", L"TabSize", std::nullopt);
  ApplyEditorSettings(sci());
  EXPECT_EQ(Sci(editor(), SCI_GETTABWIDTH), 4);
  FillMissingSettings();
  ApplyEditorSettings(sci());
  EXPECT_EQ(Sci(editor(), SCI_GETTABWIDTH), 2);
}

// F8 and F9 act on the current page of the main window.
class ColouringCommandTest : public MainWindowFixture {
 private:
  SavedStyling styling_;
};

TEST_F(ColouringCommandTest, OffThenOnShowsTheLuaColouringAgain) {
  Write(L"Editor", L"Syntax Highlighting", L"ON");
  // The window's own Untitled page goes first, so there is no page at all.
  DiscardPage(0);
  Pages().currentTab = -1;
  SendCommand(CMD_COLOURING_OFF);  // no page: nothing to do
  EditorPage* added = AddLoadedPage("-- note\n");
  ASSERT_NE(added, nullptr);
  HWND page = added->editor;
  ASSERT_EQ(Sci(page, SCI_GETLEXER), SCLEX_LUA);
  Sci(page, SCI_COLOURISE, 0, -1);  // a hidden window is not styled by painting
  EXPECT_EQ(Sci(page, SCI_GETSTYLEAT, 0), SCE_LUA_COMMENTLINE);

  SendCommand(CMD_COLOURING_OFF);
  EXPECT_EQ(Sci(page, SCI_GETLEXER), SCLEX_NULL);
  EXPECT_EQ(Sci(page, SCI_GETSTYLEAT, 0), 0);

  Write(L"Syntax Highlighting", L"Block Comment Foreground", L"9,8,7");
  SendCommand(CMD_COLOURING_ON);
  EXPECT_EQ(Sci(page, SCI_GETLEXER), SCLEX_LUA);
  EXPECT_EQ(Sci(page, SCI_GETSTYLEAT, 0), SCE_LUA_COMMENTLINE);
  EXPECT_EQ(Sci(page, SCI_STYLEGETFORE, SCE_LUA_COMMENT), RGB(9, 8, 7));
}

}  // namespace
