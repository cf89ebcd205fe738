// What the built talvorin.exe carries, read back from the file: the version
// information, the icon group, the manifest and the libraries it imports.
#include "host_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

namespace talvorin::wine_tests {
namespace {

// The staged program itself, not one of the per-run copies that HostProcess makes; stageFolder()
// already ends in a backslash.
std::wstring programPath() {
    return stageFolder() + L"talvorin.exe";
}

// SetUp() loads the whole version block into data_, and VerQueryValueW() then hands out pointers
// into that buffer. data_ must therefore stay unchanged while a test uses such a pointer.
class VersionInformation : public ::testing::Test {
protected:
    void SetUp() override {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(programPath().c_str(), &ignored);
        // A size of zero means the block could not be found. The fatal assertion leaves SetUp(),
        // and GoogleTest then skips the test body, so text() does not run on an empty buffer.
        ASSERT_GT(size, 0u) << "no version information";
        data_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(programPath().c_str(), 0, size, data_.data()));
    }

    // Looks up one string by its path in the block. The eight hex digits name a language and code
    // page pair, so a string stored under another pair counts as missing. The placeholder equals
    // none of the expected values and makes the failure readable.
    std::wstring text(const std::wstring& name) {
        void* value = nullptr;
        UINT length = 0;
        const std::wstring path = L"\\StringFileInfo\\040904e4\\" + name;
        if (!VerQueryValueW(data_.data(), path.c_str(), &value, &length) || length == 0) {
            return L"(missing)";
        }
        return static_cast<const wchar_t*>(value);
    }

    std::vector<unsigned char> data_;
};

TEST_F(VersionInformation, NamesTheProgramAndItsVersion) {
    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } expected[] = {
        {L"FileVersion", L"1.0.0+1"},      {L"ProductVersion", L"1.0.0+1"},
        {L"FileDescription", L"talvorin"}, {L"InternalName", L"talvorin"},
        {L"ProductName", L"talvorin"},     {L"OriginalFilename", L"talvorin.exe"},
        {L"CompanyName", L"Talvorin"},
    };
    for (const auto& entry : expected) {
        EXPECT_EQ(text(entry.name), entry.value) << utf8(entry.name);
    }

    // The path "\\" asks for the root of the block, the fixed binary part. It holds the version a
    // second time as numbers, independent of the strings checked above.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data_.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each DWORD packs two 16-bit parts, the high one first: 0x00010000 is 1 and 0, 0x00000001 is
    // 0 and 1, together 1.0.0.1.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u); // 1.0
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u); // .0.1
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

// Maps the program as data only, so none of its code runs and its imports need not be resolved to
// read the resources.
class ProgramResources : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryExW(programPath().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override {
        // GoogleTest calls TearDown() even after a fatal failure in SetUp(), when module_ is still
        // null.
        if (module_) {
            FreeLibrary(module_);
        }
    }

    // Copies the bytes of a resource, or gives an empty string when there is none. The length is
    // passed explicitly because binary resources such as icons contain zero bytes.
    std::string resource(LPCWSTR name, LPCWSTR type) {
        HRSRC found = FindResourceW(module_, name, type);
        if (!found) {
            return {};
        }
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module_, found)));
        return std::string(bytes, SizeofResource(module_, found));
    }

    HMODULE module_ = nullptr;
};

#pragma pack(push, 2)
// These structures are copied straight out of the resource, so their layout must match it byte for
// byte. With the usual alignment IconGroupEntry would be padded from 14 to 16 bytes, and each
// entry after the first would be read from the wrong place.
struct IconGroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    // The resource ID of the picture, which leads from the group to its RT_ICON resource.
    WORD id;
};
#pragma pack(pop)

TEST_F(ProgramResources, IconGroup101HoldsSevenSizes) {
    const std::string group = resource(MAKEINTRESOURCEW(101), RT_GROUP_ICON);
    ASSERT_GE(group.size(), sizeof(IconGroupHeader));
    IconGroupHeader header;
    std::memcpy(&header, group.data(), sizeof(header));
    EXPECT_EQ(header.type, 1);
    // Fatal, like the size check after it, because the loop below reads as many entries as the
    // header claims. For seven entries the group must be 6 + 7 * 14 = 104 bytes long.
    ASSERT_EQ(header.count, 7);
    ASSERT_EQ(group.size(), sizeof(header) + header.count * sizeof(IconGroupEntry));

    std::set<int> sizes;
    for (int i = 0; i < header.count; ++i) {
        IconGroupEntry entry;
        std::memcpy(&entry, group.data() + sizeof(header) + i * sizeof(entry), sizeof(entry));
        // A byte cannot hold 256, so the icon format writes that size as 0.
        const int width = entry.width == 0 ? 256 : entry.width;
        EXPECT_EQ(entry.width, entry.height);
        EXPECT_EQ(entry.bitCount, 32);
        sizes.insert(width);
        // Each entry's picture is there, as large as the group says.
        EXPECT_EQ(resource(MAKEINTRESOURCEW(entry.id), RT_ICON).size(), entry.bytes) << width;
    }
    // With exactly seven entries and seven different sizes expected, a duplicate size would leave
    // the set one short and fail here.
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 64, 128, 256}));

    // And Windows can make an icon of it.
    HICON icon = static_cast<HICON>(
        LoadImageW(module_, MAKEINTRESOURCEW(101), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
    EXPECT_NE(icon, nullptr);
    if (icon) {
        DestroyIcon(icon);
    }
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST_F(ProgramResources, ManifestAsksForNoElevationPerMonitorDpiAndWindows10) {
    // Type 24 is RT_MANIFEST, and ID 1 is where Windows looks for the manifest of a program.
    const std::string manifest = resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    EXPECT_EQ(
        occurrences(manifest, "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"),
        1u)
        << manifest;
    EXPECT_EQ(occurrences(manifest, ">PerMonitorV2</dpiAwareness>"), 1u) << manifest;
    // Counts the entries whatever their Id. Together with the next check this proves that the one
    // system listed is the expected one.
    EXPECT_EQ(occurrences(manifest, "<supportedOS "), 1u) << manifest;
    EXPECT_EQ(occurrences(manifest, "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"),
              1u)
        << manifest;
}

// The names of the libraries in the import directory of a PE file.
std::set<std::string> importedLibraries(const std::string& image, bool delayLoaded) {
    std::set<std::string> names;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
    // The size is tested first, so e_magic is not read from an image shorter than the header.
    if (image.size() < sizeof(*dos) || dos->e_magic != IMAGE_DOS_SIGNATURE) {
        return names;
    }
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(image.data() + dos->e_lfanew);
    const auto* sections = IMAGE_FIRST_SECTION(nt);
    // The image is the raw file, not a loaded module, so addresses have to be translated through
    // the section table. For a section at address 0x2000 whose data starts at file offset 0x600,
    // address 0x2010 becomes 0x610. An address in no section gives 0.
    const auto offsetOf = [&](DWORD rva) -> std::size_t {
        for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& s = sections[i];
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData) {
                return rva - s.VirtualAddress + s.PointerToRawData;
            }
        }
        return 0;
    };
    const IMAGE_DATA_DIRECTORY directory =
        nt->OptionalHeader.DataDirectory[delayLoaded ? IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT
                                                     : IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) {
        return names;
    }
    // The presence of the directory is enough for the caller, which expects an empty set, so a
    // placeholder stands for the names.
    if (delayLoaded) {
        names.insert("(delay-loaded libraries)");
        return names;
    }
    // The descriptors have no count; an entry with a zero Name ends the array.
    for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(
             image.data() + offsetOf(directory.VirtualAddress));
         entry->Name != 0; ++entry) {
        std::string name = image.data() + offsetOf(entry->Name);
        // Library names are not case-sensitive on Windows, and the linker may record them in any
        // case. The expected set is in lower case.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        names.insert(name);
    }
    return names;
}

TEST(ProgramImports, AreTheWindowsLibrariesTheEngineAndThePluginsAndNothingElse) {
    std::string image;
    FILE* in = _wfopen(programPath().c_str(), L"rb");
    ASSERT_NE(in, nullptr);
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof(buffer), in)) > 0;) {
        image.append(buffer, n);
    }
    std::fclose(in);

    // Comparing whole sets fails on a library too many as well as on one that is missing.
    EXPECT_EQ(importedLibraries(image, false),
              (std::set<std::string>{// Windows
                                     "kernel32.dll", "user32.dll", "ole32.dll", "shell32.dll",
                                     "advapi32.dll", "dwmapi.dll", "msvcrt.dll",
                                     // the UI engine's embedding library and the native plugins
                                     "talvorin_engine.dll", "audio_player_plugin.dll",
                                     "file_selector_plugin.dll", "permission_handler_plugin.dll",
                                     "printing_dialog_plugin.dll", "url_launcher_plugin.dll"}));
    EXPECT_TRUE(importedLibraries(image, true).empty());
}

} // namespace
} // namespace talvorin::wine_tests
