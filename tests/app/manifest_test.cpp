// The program's manifest is linked into the tests as into the program, so
// what it selects holds in this process too.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The identity of the assembly that the process's own activation context
// loads comctl32.dll from, or empty when it does not redirect that library.
std::wstring CommonControlsAssembly() {
  ACTCTX_SECTION_KEYED_DATA found{};
  found.cbSize = sizeof found;
  if (!::FindActCtxSectionStringW(FIND_ACTCTX_SECTION_KEY_RETURN_HACTCTX, nullptr,
                                  ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll", &found))
    return {};
  DWORD index = found.ulAssemblyRosterIndex;
  SIZE_T needed = 0;
  ::QueryActCtxW(0, found.hActCtx, &index, AssemblyDetailedInformationInActivationContext, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  const bool queried =
      needed > 0 && ::QueryActCtxW(0, found.hActCtx, &index, AssemblyDetailedInformationInActivationContext,
                                   buffer.data(), buffer.size(), &needed);
  ::ReleaseActCtx(found.hActCtx);
  if (!queried) return {};
  const auto* info = reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
  return info->lpAssemblyEncodedAssemblyIdentity ? info->lpAssemblyEncodedAssemblyIdentity : L"";
}

TEST(Manifest, TakesTheCommonControlsFromVersionSix) {
  const std::wstring identity = CommonControlsAssembly();
  EXPECT_NE(identity.find(L"Microsoft.Windows.Common-Controls"), std::wstring::npos) << identity;
  EXPECT_NE(identity.find(L"version=\"6."), std::wstring::npos) << identity;
}

}  // namespace
