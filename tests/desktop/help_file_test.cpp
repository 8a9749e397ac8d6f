// The help file the build compiles, read back: its directory by the test's
// own reader, its files through the system's reader of compiled help. Its
// contents must lead to every page, its index must name every command and
// every setting, and every link must arrive somewhere.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "support/chm_directory.h"
#include "support/chm_storage.h"
#include "support/temp_folder.h"

namespace {

std::wstring HelpFile() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(FolderOf(path).value_or(L"")) + L"\\scr_00044.chm";
}

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// One entry of a contents or index file.
struct SitemapEntry {
  std::string name;
  std::string local;
};

std::vector<SitemapEntry> SitemapEntries(const std::string& text) {
  std::vector<SitemapEntry> entries;
  const std::regex object(R"re(<OBJECT type="text/sitemap">([\s\S]*?)</OBJECT>)re", std::regex::icase);
  const std::regex name(R"re(<param name="Name" value="([^"]*)")re", std::regex::icase);
  const std::regex local(R"re(<param name="Local" value="([^"]*)")re", std::regex::icase);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), object); it != std::sregex_iterator(); ++it) {
    const std::string body = (*it)[1];
    std::smatch n, l;
    SitemapEntry entry;
    if (std::regex_search(body, n, name)) entry.name = n[1];
    if (std::regex_search(body, l, local)) entry.local = l[1];
    entries.push_back(entry);
  }
  return entries;
}

std::string Unescaped(std::string text) {
  for (size_t at; (at = text.find("&amp;")) != std::string::npos;) text.replace(at, 5, "&");
  return text;
}

class HelpFileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::vector<unsigned char> bytes = ReadFileBytes(HelpFile());
    directory_ = ReadChmDirectory(bytes);
  }

  static std::optional<std::vector<ChmEntry>> directory_;

  static const ChmEntry* Entry(const std::string& name) {
    for (const ChmEntry& entry : *directory_) {
      if (entry.name == name) return &entry;
    }
    return nullptr;
  }

  static std::string Read(const std::string& name) {
    const std::optional<std::string> bytes = ReadChmFile(HelpFile(), Wide(name));
    EXPECT_TRUE(bytes) << name;
    return bytes.value_or("");
  }

  // The pages: every ".htm" file of the directory, without the leading "/".
  static std::vector<std::string> Pages() {
    std::vector<std::string> pages;
    for (const ChmEntry& entry : *directory_) {
      if (entry.name.size() > 5 && entry.name.compare(entry.name.size() - 4, 4, ".htm") == 0)
        pages.push_back(entry.name.substr(1));
    }
    return pages;
  }

  // Whether a link's target (a page, with or without "#id") is in the file.
  static std::string Problem(const std::string& link) {
    const size_t hash = link.find('#');
    const std::string page = link.substr(0, hash);
    if (!Entry("/" + page)) return "no page " + page;
    if (hash == std::string::npos) return {};
    const std::string id = link.substr(hash + 1);
    if (Read(page).find("id=\"" + id + "\"") == std::string::npos) return "no id " + id + " in " + page;
    return {};
  }
};

std::optional<std::vector<ChmEntry>> HelpFileTest::directory_;

TEST_F(HelpFileTest, TheDirectoryHoldsTheProjectsFilesAsLongAsTheirContent) {
  ASSERT_TRUE(directory_) << "the help file's directory could not be read";
  for (const char* name : {"/toc.hhc", "/index.hhk", "/1078.htm", "/help.css", "/#SYSTEM", "/#WINDOWS", "/#TOPICS"}) {
    EXPECT_NE(Entry(name), nullptr) << name;
  }
  // The two readers agree on every page's length.
  for (const std::string& page : Pages()) {
    const ChmEntry* entry = Entry("/" + page);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Read(page).size(), entry->length) << page;
  }
  EXPECT_GE(Pages().size(), 20u);
}

TEST_F(HelpFileTest, TheContentsStartAtTheHomeTopicAndLeadToEveryPage) {
  ASSERT_TRUE(directory_);
  const std::vector<SitemapEntry> contents = SitemapEntries(Read("toc.hhc"));
  ASSERT_FALSE(contents.empty());
  EXPECT_EQ(contents.front().local, "1078.htm");
  std::set<std::string> reached;
  for (const SitemapEntry& entry : contents) {
    EXPECT_FALSE(entry.name.empty());
    EXPECT_EQ(Problem(entry.local), "") << entry.name;
    reached.insert(entry.local.substr(0, entry.local.find('#')));
  }
  for (const std::string& page : Pages()) EXPECT_TRUE(reached.count(page)) << page << " is not in the contents";
  // The topics the guide is about.
  for (const char* topic :
       {"The editor window and its panes", "File menu", "Edit menu", "Debug menu", "Tools menu", "Window menu",
        "Help menu", "The function list", "Member lists, constant lists and call tips", "The Insert Function dialog",
        "Find, Replace and Go To", "Test-client mode", "Reloading a script in the screen reader",
        "The Output pane and the debug trace", "The Options dialog", "The settings, one by one", "The language file"}) {
    const bool listed =
        std::any_of(contents.begin(), contents.end(), [&](const SitemapEntry& entry) { return entry.name == topic; });
    EXPECT_TRUE(listed) << topic;
  }
}

TEST_F(HelpFileTest, TheIndexNamesEveryCommandAndEverySetting) {
  ASSERT_TRUE(directory_);
  std::map<std::string, std::string> index;
  for (const SitemapEntry& entry : SitemapEntries(Read("index.hhk"))) {
    EXPECT_TRUE(index.emplace(Unescaped(entry.name), entry.local).second) << "twice: " << entry.name;
  }
  // The commands by the names their menus show, and the 38 settings.
  const char* expected[] = {
      "New",
      "Open",
      "Close",
      "Close All But This",
      "Revert",
      "Save",
      "Save As",
      "Save All",
      "Exit",
      "Undo",
      "Redo",
      "Cut",
      "Copy",
      "Paste",
      "Delete",
      "Select All",
      "Find",
      "Find Next",
      "Find Previous",
      "Replace",
      "Go To",
      "Block Comment or Uncomment",
      "Insert Functions",
      "Reload Script",
      "Encrypt Script",
      "Sign Script",
      "Options",
      "Search",
      "Contents",
      "Index",
      "About Velmora Script Editor",
      "Clear All",
      "Pause",
      "Resume",
      "Open Document",
      "Recent files",
      "Window menu",
      "FontColor",
      "FontStyle",
      "FontSize",
      "SearchPath",
      "TabSize",
      "AutoComplete",
      "Syntax Highlighting",
      "Line Numbers",
      "Block Comment Foreground",
      "Block Comment Background",
      "Line Comment Foreground",
      "Line Comment Background",
      "Document Comment Foreground",
      "Document Comment Background",
      "Number Foreground",
      "Number Background",
      "Keyword Foreground",
      "Keyword Background",
      "Keyword2 Foreground",
      "Keyword2 Background",
      "Keyword3 Foreground",
      "Keyword3 Background",
      "Keyword4 Foreground",
      "Keyword4 Background",
      "Velmora Functions Foreground",
      "Velmora Functions Background",
      "String Foreground",
      "String Background",
      "String End Of Line Foreground",
      "String End Of Line Background",
      "Preprocessor Foreground",
      "Preprocessor Background",
      "Operator Foreground",
      "Operator Background",
      "Identifier Foreground",
      "Identifier Background",
      "Character Foreground",
      "Character Background",
  };
  for (const char* name : expected) {
    const auto entry = index.find(name);
    ASSERT_NE(entry, index.end()) << name << " is not in the index";
    EXPECT_EQ(Problem(entry->second), "") << name;
  }
  // A setting's entry leads to that setting's own description.
  EXPECT_EQ(index.at("TabSize"), "settings.htm#set-tabsize");
  EXPECT_NE(Read("settings.htm").find("<dt id=\"set-tabsize\">TabSize</dt>"), std::string::npos);
  for (const auto& [name, local] : index) EXPECT_EQ(Problem(local), "") << name;
}

TEST_F(HelpFileTest, EveryLinkOfEveryPageArrivesSomewhere) {
  ASSERT_TRUE(directory_);
  const std::regex link(R"re(href="([^"]*)")re", std::regex::icase);
  for (const std::string& page : Pages()) {
    const std::string text = Read(page);
    EXPECT_NE(text.find("<html lang=\"en\">"), std::string::npos) << page;
    EXPECT_NE(text.find("<title>"), std::string::npos) << page;
    EXPECT_NE(text.find("<h1>"), std::string::npos) << page;
    // A layout table would be read cell by cell.
    EXPECT_EQ(text.find("<table"), std::string::npos) << page;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it) {
      std::string target = (*it)[1];
      if (!target.empty() && target[0] == '#') target = page + target;
      EXPECT_EQ(Problem(target), "") << "in " << page;
    }
  }
}

TEST(ChmDirectoryTest, AFileThatIsNotAHelpFileOrIsCutShortHasNoDirectory) {
  const std::vector<unsigned char> whole = ReadFileBytes(HelpFile());
  ASSERT_TRUE(ReadChmDirectory(whole));
  const std::vector<unsigned char> empty;
  EXPECT_FALSE(ReadChmDirectory(empty));
  std::vector<unsigned char> notHelp = whole;
  notHelp[0] = 'X';
  EXPECT_FALSE(ReadChmDirectory(notHelp));
  for (size_t length : {size_t(0x30), size_t(0x60), size_t(0x100), whole.size() / 20}) {
    std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_FALSE(ReadChmDirectory(cut)) << length;
  }
}

}  // namespace
