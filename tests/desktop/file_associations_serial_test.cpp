#include "desktop/file_associations.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/handles.h"

namespace {

const std::wstring kExePath = L"C:\\Program Files\\Editor\\ScriptEditor.exe";
constexpr wchar_t kRegisteredApplications[] = L"SOFTWARE\\RegisteredApplications";
constexpr wchar_t kFileExts[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts";

// Every key the registration writes, so each test starts and ends without them.
struct OwnedKey {
  HKEY root;
  const wchar_t* path;
};
const OwnedKey kOwnedKeys[] = {
    {HKEY_CLASSES_ROOT, L"Velmora.ScriptEditor.1"},
    {HKEY_CLASSES_ROOT, L".lua"},
    {HKEY_CLASSES_ROOT, L".lux"},
    {HKEY_LOCAL_MACHINE, L"SOFTWARE\\Velmora"},
};

bool KeyExists(HKEY root, const std::wstring& path) {
  HKEY raw = nullptr;
  if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &raw) != ERROR_SUCCESS) return false;
  ::RegCloseKey(raw);
  return true;
}

void CreateKey(HKEY root, const std::wstring& path) {
  HKEY raw = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &raw, nullptr), ERROR_SUCCESS)
      << "cannot create the fixture key";
  ::RegCloseKey(raw);
}

void SetString(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& data) {
  ASSERT_EQ(::RegSetKeyValueW(root, path.c_str(), name, REG_SZ, data.c_str(),
                              static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
}

// The data of a REG_SZ value exactly as stored, terminator included; none
// when the value is missing or of another type.
std::optional<std::wstring> ReadStoredString(HKEY root, const std::wstring& path, const wchar_t* name) {
  HKEY raw = nullptr;
  if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &raw) != ERROR_SUCCESS) return std::nullopt;
  UniqueRegistryKey key(raw);
  DWORD type = 0;
  DWORD bytes = 0;
  if (::RegQueryValueExW(key.get(), name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS || type != REG_SZ) {
    return std::nullopt;
  }
  std::wstring data(bytes / sizeof(wchar_t), L'\0');
  if (::RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  data.resize(bytes / sizeof(wchar_t));
  return data;
}

std::wstring Terminated(const std::wstring& text) { return text + L'\0'; }

// Every key and value below a key, as "key path|value name" -> raw data.
void Snapshot(HKEY root, const std::wstring& path, std::map<std::wstring, std::wstring>& out) {
  HKEY raw = nullptr;
  if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &raw) != ERROR_SUCCESS) return;
  UniqueRegistryKey key(raw);
  out[path] = L"<key>";
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD nameChars = 256;
    DWORD type = 0;
    BYTE data[2048];
    DWORD bytes = sizeof(data);
    if (::RegEnumValueW(key.get(), index, name, &nameChars, nullptr, &type, data, &bytes) != ERROR_SUCCESS) break;
    out[path + L"|" + name] =
        std::to_wstring(type) + L":" + std::wstring(reinterpret_cast<wchar_t*>(data), bytes / sizeof(wchar_t));
  }
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD nameChars = 256;
    if (::RegEnumKeyExW(key.get(), index, name, &nameChars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      break;
    }
    Snapshot(root, path + L"\\" + name, out);
  }
}

std::map<std::wstring, std::wstring> SnapshotOwnedKeys() {
  std::map<std::wstring, std::wstring> all;
  for (const OwnedKey& owned : kOwnedKeys) Snapshot(owned.root, owned.path, all);
  all[L"RegisteredApplications"] =
      ReadStoredString(HKEY_LOCAL_MACHINE, kRegisteredApplications, L"VelmoraScriptEditor").value_or(L"<none>");
  return all;
}

struct ExpectedValue {
  HKEY root;
  std::wstring path;
  const wchar_t* name;  // none = the default value
  std::wstring data;
};

const std::vector<ExpectedValue>& FileTypeValues() {
  static const std::vector<ExpectedValue> values = {
      {HKEY_CLASSES_ROOT, L"Velmora.ScriptEditor.1", nullptr, L"Velmora Script Editor"},
      {HKEY_CLASSES_ROOT, L"Velmora.ScriptEditor.1\\DefaultIcon", nullptr, kExePath + L",-107"},
      {HKEY_CLASSES_ROOT, L"Velmora.ScriptEditor.1\\shell\\open\\command", nullptr,
       L"\"C:\\Program Files\\Editor\\ScriptEditor.exe\" \"%1\""},
      {HKEY_CLASSES_ROOT, L".lua", nullptr, L"Velmora.ScriptEditor.1"},
      {HKEY_CLASSES_ROOT, L".lua", L"PerceivedType", L"text"},
      {HKEY_CLASSES_ROOT, L".lux", nullptr, L"Velmora.ScriptEditor.1"},
      {HKEY_CLASSES_ROOT, L".lux", L"PerceivedType", L"text"},
  };
  return values;
}

const std::vector<ExpectedValue>& CapabilityValues() {
  static const std::wstring capabilities = L"SOFTWARE\\Velmora\\ScriptEditor\\Capabilities";
  static const std::vector<ExpectedValue> values = {
      {HKEY_LOCAL_MACHINE, capabilities, L"ApplicationDescription", L"Velmora Script"},
      {HKEY_LOCAL_MACHINE, capabilities, L"ApplicationName", L"Velmora Script Editor"},
      {HKEY_LOCAL_MACHINE, capabilities, L"ApplicationIcon", kExePath + L",-107"},
      {HKEY_LOCAL_MACHINE, capabilities + L"\\FileAssociations", L".lua", L"Velmora.ScriptEditor.1"},
      {HKEY_LOCAL_MACHINE, capabilities + L"\\FileAssociations", L".lux", L"Velmora.ScriptEditor.1"},
      {HKEY_LOCAL_MACHINE, kRegisteredApplications, L"VelmoraScriptEditor", capabilities},
  };
  return values;
}

void ExpectValues(const std::vector<ExpectedValue>& values) {
  for (const ExpectedValue& expected : values) {
    SCOPED_TRACE(testing::Message() << "key " << testing::PrintToString(expected.path) << " value "
                                    << testing::PrintToString(std::wstring(expected.name ? expected.name : L"")));
    EXPECT_EQ(ReadStoredString(expected.root, expected.path, expected.name), Terminated(expected.data));
  }
}

class FileAssociationsTest : public testing::Test {
 protected:
  void SetUp() override {
    hadRegisteredApplications_ = KeyExists(HKEY_LOCAL_MACHINE, kRegisteredApplications);
    RemoveOwnedKeys();
  }
  void TearDown() override {
    RemoveOwnedKeys();
    if (hadRegisteredApplications_) {
      CreateKey(HKEY_LOCAL_MACHINE, kRegisteredApplications);
      ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kRegisteredApplications, L"VelmoraScriptEditor");
    } else {
      ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kRegisteredApplications);
      ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kRegisteredApplications);
    }
  }
  static void RemoveOwnedKeys() {
    for (const OwnedKey& owned : kOwnedKeys) {
      ::RegDeleteTreeW(owned.root, owned.path);
      ::RegDeleteKeyW(owned.root, owned.path);
    }
  }
  static void SetRegisteredApplicationsPresent(bool present) {
    if (present) {
      CreateKey(HKEY_LOCAL_MACHINE, kRegisteredApplications);
    } else {
      ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kRegisteredApplications);
      ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kRegisteredApplications);
    }
  }

 private:
  bool hadRegisteredApplications_ = false;
};

TEST_F(FileAssociationsTest, BeforeVistaWritesFileTypesOnly) {
  RegisterFileTypes(kExePath, false);
  ExpectValues(FileTypeValues());
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Velmora"));
}

TEST_F(FileAssociationsTest, VistaAlsoWritesCapabilitiesAndRegisteredApplication) {
  SetRegisteredApplicationsPresent(true);
  RegisterFileTypes(kExePath, true);
  ExpectValues(FileTypeValues());
  ExpectValues(CapabilityValues());
}

TEST_F(FileAssociationsTest, MissingRegisteredApplicationsIsNotCreated) {
  SetRegisteredApplicationsPresent(false);
  RegisterCapabilities(kExePath);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kRegisteredApplications));
  std::vector<ExpectedValue> capabilitiesOnly = CapabilityValues();
  capabilitiesOnly.pop_back();
  ExpectValues(capabilitiesOnly);
}

TEST_F(FileAssociationsTest, SecondRunWritesTheSameData) {
  SetRegisteredApplicationsPresent(true);
  RegisterFileTypes(kExePath, true);
  const auto first = SnapshotOwnedKeys();
  RegisterFileTypes(kExePath, true);
  EXPECT_EQ(SnapshotOwnedKeys(), first);
}

TEST_F(FileAssociationsTest, BeforeVistaRemovesTheUsersOwnChoices) {
  const std::wstring lua = std::wstring(kFileExts) + L"\\.lua";
  const std::wstring lux = std::wstring(kFileExts) + L"\\.lux";
  const std::wstring txt = std::wstring(kFileExts) + L"\\.txt.velmoratest";
  SetString(HKEY_CURRENT_USER, lua + L"\\UserChoice", L"Progid", L"Other.Editor");
  SetString(HKEY_CURRENT_USER, lux + L"\\OpenWithList", L"a", L"other.exe");
  CreateKey(HKEY_CURRENT_USER, txt);

  RegisterFileTypes(kExePath, false);

  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, lua));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, lux));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, txt));
  ::RegDeleteKeyW(HKEY_CURRENT_USER, txt.c_str());
}

constexpr wchar_t kTreeRoot[] = L"Software\\VelmoraDeleteTreeTest";

class DeleteRegistryTreeTest : public testing::Test {
 protected:
  void TearDown() override {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kTreeRoot);
    ::RegDeleteKeyW(HKEY_CURRENT_USER, kTreeRoot);
  }
};

TEST_F(DeleteRegistryTreeTest, RemovesNestedSubkeysWithTheirValues) {
  const std::wstring root = kTreeRoot;
  SetString(HKEY_CURRENT_USER, root, L"top", L"1");
  SetString(HKEY_CURRENT_USER, root + L"\\a\\b\\c", L"deep", L"3");
  SetString(HKEY_CURRENT_USER, root + L"\\a\\b2", nullptr, L"2");
  CreateKey(HKEY_CURRENT_USER, root + L"\\z");

  EXPECT_TRUE(DeleteRegistryTree(HKEY_CURRENT_USER, root));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, root));
}

TEST_F(DeleteRegistryTreeTest, PathWithTrailingBackslashIsWalkedTheSame) {
  const std::wstring root = kTreeRoot;
  CreateKey(HKEY_CURRENT_USER, root + L"\\a\\b");
  EXPECT_TRUE(DeleteRegistryTree(HKEY_CURRENT_USER, root + L"\\"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, root));
}

TEST_F(DeleteRegistryTreeTest, MissingKeyCountsAsGone) {
  testing::internal::CaptureStdout();
  const bool gone = DeleteRegistryTree(HKEY_CURRENT_USER, std::wstring(kTreeRoot) + L"\\missing");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Key not found.\n");
  EXPECT_TRUE(gone);
}

TEST_F(DeleteRegistryTreeTest, EmptyPathLeavesTheRootsSubkeys) {
  // The root is a test key of its own, so a fault cannot reach real keys.
  CreateKey(HKEY_CURRENT_USER, std::wstring(kTreeRoot) + L"\\child");
  HKEY raw = nullptr;
  ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, kTreeRoot, 0, KEY_ALL_ACCESS, &raw), ERROR_SUCCESS);
  UniqueRegistryKey root(raw);
  EXPECT_FALSE(DeleteRegistryTree(root.get(), L""));
  EXPECT_TRUE(KeyExists(root.get(), L"child"));
}

}  // namespace
