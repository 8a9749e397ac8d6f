#include "config/editor_styling.h"

#include <SciLexer.h>

#include <utility>

#include "base/text_format.h"
#include "base/text_helpers.h"
#include "config/settings_store.h"
#include "base/process_state.h"
#include "base/scintilla_editor.h"

namespace {

constexpr wchar_t kEditorSection[] = L"Editor";
constexpr wchar_t kSyntaxSection[] = L"Syntax Highlighting";
constexpr wchar_t kDefaultFont[] = L"Courier New";
constexpr int kDefaultFontSize = 11;
constexpr int kDefaultTabSize = 4;

// The colours that a style without a colour of its own falls back to; they
// change at the start of every styling, so every colour read afterwards uses
// the current editor defaults.
struct StyleFallbacks {
  COLORREF foreground = 0;
  COLORREF background = 0;
};

StyleFallbacks& Fallbacks() {
  static StyleFallbacks fallbacks;
  return fallbacks;
}

ApiKeywordSource& KeywordSource() {
  static ApiKeywordSource source;
  return source;
}

struct StyleRow {
  const wchar_t* name;
  int style;
};

// In the order the colours are read and sent. Style 8 (literal strings) has
// no colours of its own.
constexpr StyleRow kStyleTable[] = {
    {L"Default Text", SCE_LUA_DEFAULT},
    {L"Block Comment", SCE_LUA_COMMENT},
    {L"Line Comment", SCE_LUA_COMMENTLINE},
    {L"Document Comment", SCE_LUA_COMMENTDOC},
    {L"Number", SCE_LUA_NUMBER},
    {L"Keyword", SCE_LUA_WORD},
    {L"Keyword2", SCE_LUA_WORD2},
    {L"Keyword3", SCE_LUA_WORD3},
    {L"Keyword4", SCE_LUA_WORD4},
    {L"Velmora Functions", SCE_LUA_WORD5},
    {L"Keyword6", SCE_LUA_WORD6},
    {L"Keyword7", SCE_LUA_WORD7},
    {L"Keyword8", SCE_LUA_WORD8},
    {L"String", SCE_LUA_STRING},
    {L"String End Of Line", SCE_LUA_STRINGEOL},
    {L"Preprocessor", SCE_LUA_PREPROCESSOR},
    {L"Operator", SCE_LUA_OPERATOR},
    {L"Identifier", SCE_LUA_IDENTIFIER},
    {L"Character", SCE_LUA_CHARACTER},
};

constexpr int kApiKeywordSet = 4;

constexpr char kKeywords0[] =
    "and break do else elseif end false for function if in local nil not or repeat return then true until while";
constexpr char kKeywords1[] =
    "_G _VERSION assert collectgarbage dofile error gcinfo getfenv getmetatable ipairs load loadfile loadstring "
    "module next pairs pcall print rawequal rawget rawset require select setfenv setmetatable tonumber tostring "
    "towstring type unpack xpcall coroutine debug io math os package string table wstring luacom luacomE global ";
constexpr char kKeywords2[] =
    "io.close io.flush io.input io.lines io.open io.output io.popen io.read io.stderr io.stdin io.stdout io.tmpfile "
    "io.type io.write math.abs math.acos math.asin math.atan math.atan2 math.ceil math.cos math.cosh math.deg "
    "math.exp math.floor math.fmod math.frexp math.huge math.ldexp math.log math.log10 math.max math.min math.mod "
    "math.modf math.pi math.pow math.rad math.random math.randomseed math.sin math.sinh math.sqrt math.tan math.tanh "
    "os.clock os.date os.difftime os.execute os.exit os.getenv os.remove os.rename os.setlocale os.time os.tmpname "
    "string.byte string.char string.dump string.find string.format string.gfind string.gmatch string.gsub "
    "string.len string.lower string.match string.pack string.rep string.reverse string.sub string.unpack "
    "string.upper table.concat table.foreach table.foreachi table.getn table.insert table.maxn table.remove "
    "table.setn table.sort wstring.byte wstring.char wstring.find wstring.format wstring.gfind wstring.gmatch "
    "wstring.gsub wstring.len wstring.lower wstring.lualex wstring.match wstring.rep wstring.reverse wstring.sub "
    "wstring.upper ";

constexpr const char* kCoroutineNames[] = {"coroutine.create", "coroutine.resume", "coroutine.running",
                                           "coroutine.status", "coroutine.wrap",   "coroutine.yield"};
constexpr const char* kDebugNames[] = {
    "debug.debug",        "debug.getfenv",      "debug.gethook",    "debug.getinfo",  "debug.getlocal",
    "debug.getmetatable", "debug.getregistry",  "debug.getupvalue", "debug.setfenv",  "debug.sethook",
    "debug.setlocal",     "debug.setmetatable", "debug.setupvalue", "debug.traceback"};
// The members of the COM bridge, listed once and offered under both of its
// table names.
constexpr const char* kComMembers[] = {"CLSIDfromProgID",
                                       "Connect",
                                       "CreateInprocObject",
                                       "CreateLocalObject",
                                       "CreateLuaCOM",
                                       "CreateObject",
                                       "DetectAutomation",
                                       "DumpTypeInfo",
                                       "DumpTypeLib",
                                       "EndLog",
                                       "ExportConstants",
                                       "ExposeObject",
                                       "FillTypeInfo",
                                       "FillTypeLib",
                                       "GetCurrentDirectory",
                                       "GetEnumerator",
                                       "GetIUnknown",
                                       "GetObject",
                                       "GetType",
                                       "GetTypeInfo",
                                       "ImplInterface",
                                       "ImplInterfaceFromTypelib",
                                       "ImportIUnknown",
                                       "LoadTypeLibrary",
                                       "NewControl",
                                       "NewLibrary",
                                       "NewObject",
                                       "ProgIDfromCLSID",
                                       "RegisterObject",
                                       "RevokeObject",
                                       "RoundTrip",
                                       "ShowHelp",
                                       "StartLog",
                                       "StartMessageLoop",
                                       "UnRegisterObject",
                                       "ViewTypeLib",
                                       "_copyFields",
                                       "addConnection",
                                       "config",
                                       "isMember",
                                       "pairs",
                                       "releaseConnection"};
constexpr const char* kComTables[] = {"luacom.", "luacomE."};
constexpr const char* kPackageNames[] = {"package.config",  "package.cpath", "package.loaded",  "package.loaders",
                                         "package.loadlib", "package.path",  "package.preload", "package.seeall"};

std::string BuildKeywords3() {
  std::string words;
  for (const char* name : kCoroutineNames) (words += name) += ' ';
  for (const char* name : kDebugNames) (words += name) += ' ';
  for (const char* table : kComTables) {
    for (const char* member : kComMembers) ((words += table) += member) += ' ';
  }
  for (const char* name : kPackageNames) (words += name) += ' ';
  return words;
}

bool IsBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

// A decimal number as the C library reads one: leading white space, an
// optional sign, then digits up to the first other character; none gives 0.
// Only the low 8 bits are kept by the caller, so the sum may wrap.
unsigned PieceValue(std::wstring_view piece) {
  size_t i = 0;
  while (i < piece.size() && IsBlank(piece[i])) ++i;
  bool negative = false;
  if (i < piece.size() && (piece[i] == L'+' || piece[i] == L'-')) negative = piece[i++] == L'-';
  unsigned value = 0;
  for (; i < piece.size() && piece[i] >= L'0' && piece[i] <= L'9'; ++i) value = value * 10 + (piece[i] - L'0');
  return negative ? 0u - value : value;
}

void SendColours(Editor& editor, int style, COLORREF foreground, COLORREF background) {
  editor.StyleSetFore(style, static_cast<Scintilla::Colour>(foreground));
  editor.StyleSetBack(style, static_cast<Scintilla::Colour>(background));
}

void ColourStyleFromSettings(Editor& editor, int style, const wchar_t* name) {
  SendColours(editor, style, ReadStyleColour(kSyntaxSection, name, false), ReadStyleColour(kSyntaxSection, name, true));
}

void Recolour(Editor& editor) { editor.Colourise(0, -1); }

// The null lexer marks the text as styled without touching the styles it
// already has, so the colours of an earlier lexer would stay on screen.
void ClearColours(Editor& editor) { editor.ClearDocumentStyle(); }

void SendKeywordSets(Editor& editor) {
  const auto& sets = LuaKeywordSets();
  for (size_t set = 0; set < sets.size(); ++set) editor.SetKeyWords(static_cast<int>(set), sets[set].c_str());
  if (const ApiKeywordSource& source = KeywordSource()) {
    if (const std::optional<std::string> apiKeywords = source())
      editor.SetKeyWords(kApiKeywordSet, apiKeywords->c_str());
  }
}

// The keyword lists are held by the lexer object itself, and a new lexer
// starts without any, so every Lua lexer gets them as it is put in place.
void UseLuaLexer(Editor& editor) {
  editor.UseLuaLexer();
  SendKeywordSets(editor);
}

std::wstring ReadFontName() {
  // A face name is at most 31 characters; the buffer leaves room to spare.
  wchar_t font[50] = {};
  ::GetPrivateProfileStringW(kEditorSection, L"FontStyle", kDefaultFont, font, 50, SettingsPath().c_str());
  // A key written with no value would give a face without a name, which the
  // system replaces with a proportional font; the default suits code better.
  return font[0] ? std::wstring(font) : std::wstring(kDefaultFont);
}

}  // namespace

StylingSwitches& Styling() {
  static StylingSwitches switches;
  return switches;
}

std::optional<COLORREF> ParseColour(std::wstring_view value) {
  unsigned parts[3] = {};
  int count = 0;
  size_t start = 0;
  while (start <= value.size()) {
    size_t end = value.find(L',', start);
    if (end == std::wstring_view::npos) end = value.size();
    if (end > start) {
      if (count == 3) return std::nullopt;
      parts[count++] = PieceValue(value.substr(start, end - start));
    }
    start = end + 1;
  }
  if (count != 3) return std::nullopt;
  return RGB(parts[0] & 0xFF, parts[1] & 0xFF, parts[2] & 0xFF);
}

int LineNumberMarginWidth(long long lineCount, int digitWidth) {
  int digits = 1;
  for (long long rest = lineCount; rest >= 10; rest /= 10) ++digits;
  return digitWidth * digits + 4;
}

const std::array<std::string, 4>& LuaKeywordSets() {
  static const std::array<std::string, 4> sets = {kKeywords0, kKeywords1, kKeywords2, BuildKeywords3()};
  return sets;
}

void SetApiKeywordSource(ApiKeywordSource source) { KeywordSource() = std::move(source); }

COLORREF ReadStyleColour(const wchar_t* section, const wchar_t* name, bool background) {
  const COLORREF fallback = background ? Fallbacks().background : Fallbacks().foreground;
  const auto key = FormatWide(background ? L"%s Background" : L"%s Foreground", name);
  if (!key) return fallback;
  wchar_t value[260] = {};
  const DWORD length = ::GetPrivateProfileStringW(section, key->c_str(), L"", value, 260, SettingsPath().c_str());
  if (length == 0) return fallback;
  return ParseColour(std::wstring_view(value, length)).value_or(fallback);
}

void SetBaseStyle(const std::wstring& fontName, Editor& editor, int style, COLORREF foreground, COLORREF background,
                  int size) {
  SendColours(editor, style, foreground, background);
  if (size >= 1) editor.StyleSetSize(style, size);
  const std::string font = AnsiFromWide(fontName);
  editor.StyleSetFont(style, font.c_str());
}

void UpdateLineNumberMargin(Editor& editor) {
  const long long lines = IsClosing() ? 0 : editor.LineCount();
  const int digitWidth = editor.TextWidth(STYLE_LINENUMBER, "0");
  if (!IsClosing()) editor.SetMarginWidthN(0, LineNumberMarginWidth(lines, digitWidth));
}

bool ApplyEditorSettings(Editor& editor) {
  StyleFallbacks& fallbacks = Fallbacks();
  fallbacks.background = ::GetSysColor(COLOR_WINDOW);
  fallbacks.foreground = ::GetSysColor(COLOR_WINDOWTEXT);

  // Uncoloured until everything is in place; the Lua lexer comes last, with
  // its keyword lists.
  editor.UseNullLexer();

  editor.SetSelFore(true, static_cast<Scintilla::Colour>(::GetSysColor(COLOR_HIGHLIGHTTEXT)));
  editor.SetSelBack(true, static_cast<Scintilla::Colour>(::GetSysColor(COLOR_HIGHLIGHT)));
  // The caret stays visible on any window colour.
  if (!IsClosing()) editor.SetCaretFore(static_cast<Scintilla::Colour>(::GetSysColor(COLOR_WINDOW) ^ 0xFFFFFF));

  const COLORREF foreground = ReadStyleColour(kEditorSection, L"FontColor", false);
  const COLORREF background = ReadStyleColour(kEditorSection, L"FontColor", true);
  fallbacks.foreground = foreground;
  fallbacks.background = background;

  const std::wstring font = ReadFontName();
  const int size = ReadSettingInt(kEditorSection, L"FontSize", kDefaultFontSize);
  SetBaseStyle(font, editor, STYLE_DEFAULT, foreground, background, size);
  SetBaseStyle(font, editor, SCE_LUA_DEFAULT, foreground, background, size);

  for (const StyleRow& row : kStyleTable) ColourStyleFromSettings(editor, row.style, row.name);

  if (!IsClosing()) editor.SetTabWidth(ReadSettingInt(kEditorSection, L"TabSize", kDefaultTabSize));

  const bool highlighting = IsSettingOn(kEditorSection, L"Syntax Highlighting");

  StylingSwitches& switches = Styling();
  switches.lineNumbersEnabled = IsSettingOn(kEditorSection, L"Line Numbers");
  if (switches.lineNumbersEnabled) UpdateLineNumberMargin(editor);

  const std::wstring autoComplete = ReadSetting(kEditorSection, L"AutoComplete");
  switches.autoCompleteEnabled = autoComplete.empty() || autoComplete == L"ON";

  // Tracing is switched only by a stored value; without one it stays as it
  // was.
  const std::wstring tracing = ReadSetting(kEditorSection, L"DebugFunctionTracing");
  if (!tracing.empty()) switches.functionTracingEnabled = tracing == L"ON";

  if (!IsClosing()) {
    if (highlighting) {
      UseLuaLexer(editor);
    } else {
      ClearColours(editor);
    }
    Recolour(editor);
  }
  return true;
}

void ColouringOff(Editor& editor) {
  editor.UseNullLexer();
  ClearColours(editor);
  Recolour(editor);
}

void ColouringOn(Editor& editor) {
  ColourStyleFromSettings(editor, SCE_LUA_COMMENT, L"Block Comment");
  UseLuaLexer(editor);
  Recolour(editor);
}
