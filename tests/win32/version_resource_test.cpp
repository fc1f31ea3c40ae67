// What the shipped programs say of themselves to Windows: the version in the file's
// properties and in the manifest is the project's, the one --version prints.

#include <windows.h>
// After windows.h, which it needs.
#include <winver.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "version/zelvan_version.h"
#include "win32/wide_text.h"

namespace zelvan::testing {
namespace {

// The programs are built beside this suite.
std::filesystem::path BesideThisSuite(const char* fileName) {
  // GetModuleFileNameW with a null module gives the path of the running test executable; the
  // zero-filled array keeps the result terminated.
  std::array<wchar_t, MAX_PATH> own{};
  ::GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size()));
  return std::filesystem::path(own.data()).parent_path() / fileName;
}

// kVersion's numbers, as many as there are ("4.20" gives 4 and 20).
std::vector<unsigned> VersionNumbers() {
  std::vector<unsigned> numbers;
  unsigned number = 0;
  // Digits build up in decimal until a dot closes a number: for "4.20", 4 is pushed at the dot,
  // then 2 and 0 build 20.
  for (const char c : kVersion) {
    if (c == '.') {
      numbers.push_back(number);
      number = 0;
    } else {
      number = number * 10 + static_cast<unsigned>(c - '0');
    }
  }
  // The last number has no dot after it, so it is pushed once the text ends.
  numbers.push_back(number);
  return numbers;
}

std::string StringValue(std::vector<std::byte>& info, const std::wstring& name) {
  void* value = nullptr;
  UINT length = 0;
  // A failed query or an empty value gives an empty string, so a missing entry shows up as a
  // mismatch against the expected text.
  if (!::VerQueryValueW(info.data(), name.c_str(), &value, &length) || length == 0) return {};
  return win32::Utf8(static_cast<const wchar_t*>(value));
}

TEST(VersionResource, EachProgramCarriesTheProjectVersionInBothLanguages) {
  const std::vector<unsigned> numbers = VersionNumbers();
  // Exactly two numbers are needed, because the packing below fits major and minor into one 32-bit
  // word and expects the low word to be zero.
  ASSERT_EQ(numbers.size(), 2u) << kVersion;
  // Major goes to the high 16 bits and minor to the low ones: "4.20" gives 0x00040014.
  const std::uint32_t expectedHigh = numbers[0] << 16 | numbers[1];
  for (const char* program : {"zelvan.exe", "zelvan-drive.exe"}) {
    SCOPED_TRACE(program);
    const std::wstring path = BesideThisSuite(program).wstring();
    DWORD unused = 0;
    // The size covers the whole version block; zero means the file has no version resource or
    // could not be read.
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &unused);
    ASSERT_GT(size, 0u) << "no version resource";
    std::vector<std::byte> info(size);
    ASSERT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

    void* fixedValue = nullptr;
    UINT length = 0;
    // The root name, a single backslash, returns the VS_FIXEDFILEINFO block that holds the numeric
    // versions.
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", &fixedValue, &length));
    const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(fixedValue);
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed.dwFileVersionMS, expectedHigh);
    // The least significant word holds the third and fourth parts, which a two-part project
    // version lacks, so they must be zero.
    EXPECT_EQ(fixed.dwFileVersionLS, 0u);
    EXPECT_EQ(fixed.dwProductVersionMS, expectedHigh);
    EXPECT_EQ(fixed.dwProductVersionLS, 0u);
    EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));

    void* translationValue = nullptr;
    ASSERT_TRUE(
        ::VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &translationValue, &length));
    const auto* languages = static_cast<const WORD*>(translationValue);
    // length is in bytes, so dividing by sizeof(WORD) gives the word count; each entry is a
    // language ID followed by a code page.
    const std::vector<WORD> translations(languages, languages + length / sizeof(WORD));
    // Order counts here: the first pair, 0x0411 with 1200, matches block 041104B0 because 0x04B0
    // is 1200, and the second pair matches 040904B0.
    EXPECT_EQ(translations, (std::vector<WORD>{0x0411, 1200, 0x0409, 1200}));

    std::string descriptions[2];
    // Each string block is named by its language and code page in hexadecimal, as in the
    // translation table; the descriptions are kept so the two languages can be compared
    // afterwards.
    for (const auto& [block, description] :
         {std::pair{L"041104B0", &descriptions[0]}, std::pair{L"040904B0", &descriptions[1]}}) {
      const std::wstring prefix = std::wstring(L"\\StringFileInfo\\") + block + L"\\";
      SCOPED_TRACE(win32::Utf8(prefix));
      const std::pair<const wchar_t*, std::string> expected[] = {
          {L"CompanyName", "Zelvan developers"},
          {L"ProductName", "Zelvan"},
          {L"FileVersion", std::string(kVersion)},
          {L"ProductVersion", std::string(kVersion)},
          {L"LegalCopyright", "Copyright (C) 2026 Zelvan developers"},
          {L"OriginalFilename", program},
      };
      // Every listed string must match in both blocks, and OriginalFilename must name the program
      // under check.
      for (const auto& [name, value] : expected) {
        EXPECT_EQ(StringValue(info, prefix + name), value) << win32::Utf8(name);
      }
      *description = StringValue(info, prefix + L"FileDescription");
    }
    EXPECT_TRUE(descriptions[0].starts_with("Zelvan ")) << descriptions[0];
    EXPECT_TRUE(descriptions[1].starts_with("Zelvan ")) << descriptions[1];
    // Both descriptions share the product prefix, yet they must differ, so one block cannot be a
    // copy of the other.
    EXPECT_NE(descriptions[0], descriptions[1]) << "the Japanese description is Japanese";
  }
}

TEST(VersionResource, TheEditorsManifestNamesTheProjectVersion) {
  const std::wstring path = BesideThisSuite("zelvan.exe").wstring();
  // Loading as a data file and image resource maps the resources without running the program or
  // resolving its imports.
  const HMODULE module = ::LoadLibraryExW(
      path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr);
  // The manifest is looked up as resource ID 1 of type RT_MANIFEST.
  const HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_NE(found, nullptr) << "no manifest";
  // The pointer lands inside the mapped module, so the bytes are copied into a string before
  // FreeLibrary unmaps them, sized by SizeofResource because the resource need not end in a NUL.
  const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(module, found)));
  const std::string manifest(bytes, ::SizeofResource(module, found));
  ::FreeLibrary(module);
  // The manifest's version has four parts, so the two-part project version is matched with ".0.0"
  // appended, as in 4.20.0.0.
  EXPECT_NE(manifest.find("name=\"Zelvan\" version=\"" + std::string(kVersion) + ".0.0\""),
            std::string::npos)
      << manifest;
}

}  // namespace
}  // namespace zelvan::testing
