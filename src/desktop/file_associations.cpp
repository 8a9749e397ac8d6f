#include "desktop/file_associations.h"

#include <ole2.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "base/handles.h"
#include "base/text_format.h"
#include "config/text_table.h"

namespace {

constexpr wchar_t kProgId[] = L"Velmora.ScriptEditor.1";
constexpr wchar_t kAppRegistryName[] = L"VelmoraScriptEditor";
constexpr wchar_t kCapabilitiesPath[] = L"SOFTWARE\\Velmora\\ScriptEditor\\Capabilities";
constexpr const wchar_t* kExtensions[] = {L".lua", L".lux"};
constexpr const wchar_t* kUserChoicePaths[] = {
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.lua",
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.lux",
};
// The longest subkey name the registry allows is 255 characters.
constexpr DWORD kSubkeyNameChars = 260;

// One value to write. A default value (no name) goes through RegSetValueW,
// which also creates the subkey it names; a named value is set on the key
// itself.
struct RegistryValue {
  const wchar_t* subkey = nullptr;  // default values only; none = the key itself
  const wchar_t* name = nullptr;    // none = the default value
  std::wstring data;
};

enum class KeyAccess { kCreate, kOpenExisting };

struct RegistryKeyValues {
  HKEY root;
  std::wstring path;
  KeyAccess access;
  std::vector<RegistryValue> values;
};

std::wstring IconReference(const std::wstring& exePath) { return FormatWide(L"%s,-107", exePath).value_or(L""); }

std::vector<RegistryKeyValues> FileTypeKeys(const std::wstring& exePath) {
  std::vector<RegistryKeyValues> keys;
  keys.push_back({HKEY_CLASSES_ROOT,
                  kProgId,
                  KeyAccess::kCreate,
                  {
                      {nullptr, nullptr, Text(TextId::APP_NAME)},
                      {L"DefaultIcon", nullptr, IconReference(exePath)},
                      // Both parts quoted, so paths with spaces reach the editor whole.
                      {L"shell\\open\\command", nullptr, FormatWide(L"\"%s\" \"%%1\"", exePath).value_or(L"")},
                  }});
  for (const wchar_t* extension : kExtensions) {
    keys.push_back({HKEY_CLASSES_ROOT,
                    extension,
                    KeyAccess::kCreate,
                    {
                        {nullptr, nullptr, kProgId},
                        {nullptr, L"PerceivedType", L"text"},
                    }});
  }
  return keys;
}

std::vector<RegistryKeyValues> CapabilityKeys(const std::wstring& exePath) {
  std::vector<RegistryKeyValues> keys;
  keys.push_back({HKEY_LOCAL_MACHINE,
                  kCapabilitiesPath,
                  KeyAccess::kCreate,
                  {
                      {nullptr, L"ApplicationDescription", Text(TextId::IDS_APPDESCRIPTION)},
                      {nullptr, L"ApplicationName", Text(TextId::APP_NAME)},
                      {nullptr, L"ApplicationIcon", IconReference(exePath)},
                  }});
  RegistryKeyValues associations{
      HKEY_LOCAL_MACHINE, std::wstring(kCapabilitiesPath) + L"\\FileAssociations", KeyAccess::kCreate, {}};
  for (const wchar_t* extension : kExtensions) associations.values.push_back({nullptr, extension, kProgId});
  keys.push_back(std::move(associations));
  // Only an existing list of registered applications is extended: creating it
  // would fake a Default Programs store on a system that has none.
  keys.push_back({HKEY_LOCAL_MACHINE,
                  L"SOFTWARE\\RegisteredApplications",
                  KeyAccess::kOpenExisting,
                  {{nullptr, kAppRegistryName, kCapabilitiesPath}}});
  return keys;
}

DWORD StringBytes(const std::wstring& text) { return static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)); }

void WriteValue(HKEY key, const RegistryValue& value) {
  if (value.name == nullptr) {
    ::RegSetValueW(key, value.subkey, REG_SZ, value.data.c_str(), StringBytes(value.data));
  } else {
    ::RegSetValueExW(key, value.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data.c_str()),
                     StringBytes(value.data));
  }
}

// Registration is best effort: a key that cannot be created or opened (no
// administrator rights) is skipped and the rest still runs.
void WriteKeys(const std::vector<RegistryKeyValues>& keys) {
  for (const RegistryKeyValues& entry : keys) {
    HKEY raw = nullptr;
    LSTATUS status = entry.access == KeyAccess::kCreate ? ::RegCreateKeyW(entry.root, entry.path.c_str(), &raw)
                                                        : ::RegOpenKeyW(entry.root, entry.path.c_str(), &raw);
    if (status != ERROR_SUCCESS) continue;
    UniqueRegistryKey key(raw);
    for (const RegistryValue& value : entry.values) WriteValue(key.get(), value);
  }
}

// Makes the editor the Default Programs choice for its extensions. The
// outcome is not reported: registration is silent by design.
void SetAsDefaultProgram() {
  const HRESULT oleResult = ::OleInitialize(nullptr);
  IApplicationAssociationRegistration* registration = nullptr;
  if (SUCCEEDED(::CoCreateInstance(CLSID_ApplicationAssociationRegistration, nullptr,
                                   CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                                   IID_IApplicationAssociationRegistration, reinterpret_cast<void**>(&registration))) &&
      registration != nullptr) {
    for (const wchar_t* extension : kExtensions) {
      registration->SetAppAsDefault(kAppRegistryName, extension, AT_FILEEXTENSION);
    }
    registration->Release();
  }
  if (SUCCEEDED(oleResult)) ::OleUninitialize();
}

void Diagnose(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

// path is extended by each subkey's name while that subkey is deleted, and
// is back to its own text on return.
bool DeleteTree(HKEY root, std::wstring& path) {
  if (::RegDeleteKeyW(root, path.c_str()) == ERROR_SUCCESS) return true;

  HKEY raw = nullptr;
  const LSTATUS openStatus = ::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &raw);
  if (openStatus == ERROR_FILE_NOT_FOUND) {
    Diagnose("Key not found.\n");
    return true;
  }
  if (openStatus != ERROR_SUCCESS) {
    Diagnose("Error opening key.\n");
    return false;
  }
  UniqueRegistryKey key(raw);

  const size_t ownLength = path.size();
  if (path.back() != L'\\') path.push_back(L'\\');
  const size_t childStart = path.size();
  for (;;) {
    // Always subkey 0: each one deleted moves the next one to the front.
    wchar_t name[kSubkeyNameChars];
    DWORD nameChars = kSubkeyNameChars;
    if (::RegEnumKeyExW(key.get(), 0, name, &nameChars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    path.resize(childStart);
    path.append(name, nameChars);
    const bool deleted = DeleteTree(root, path);
    if (!deleted) break;
  }
  path.resize(ownLength);
  key.reset();
  return ::RegDeleteKeyW(root, path.c_str()) == ERROR_SUCCESS;
}

}  // namespace

void RegisterFileTypes(const std::wstring& exePath, bool isVistaOrLater) {
  WriteKeys(FileTypeKeys(exePath));
  ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
  if (!isVistaOrLater) {
    // The user's own earlier choice of program would hide the new handler.
    for (const wchar_t* path : kUserChoicePaths) DeleteRegistryTree(HKEY_CURRENT_USER, path);
    return;
  }
  RegisterCapabilities(exePath);
  SetAsDefaultProgram();
}

void RegisterCapabilities(const std::wstring& exePath) { WriteKeys(CapabilityKeys(exePath)); }

bool DeleteRegistryTree(HKEY root, const std::wstring& path) {
  // An empty path names the root itself: walking it would wipe every key
  // under the root and then fail to delete the root anyway.
  if (path.empty()) return false;
  std::wstring workingPath = path;
  return DeleteTree(root, workingPath);
}
