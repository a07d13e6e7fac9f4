// Makes the Start-menu shortcut to the game with the game's application identity on it. The
// game gives its process the same identity before its window opens, so that the taskbar puts
// the running window and the pinned shortcut in one group; a shortcut without it would stand
// apart. NSIS makes shortcuts but cannot set that property, so the installer runs this instead.
//   purrholm_shortcut.exe <shortcut .lnk> <program .exe>
// Exits 0 once the shortcut is saved with the identity and leads to the program, 1 on any failure.
#include <windows.h>
// clang-format off
#include <initguid.h>
#include <propkey.h>
#include <shlobj.h>
#include <shobjidl.h>
// clang-format on

#include <cstdio>
#include <string>
#include <vector>

namespace {

const wchar_t* const AppID = PURRHOLM_APP_ID;

// Releases a COM interface at the end of its scope.
template <class Interface>
struct Owned {
    Interface* pointer = nullptr;
    ~Owned() {
        if (pointer) pointer->Release();
    }
    Interface* operator->() const { return pointer; }
    void** out() { return reinterpret_cast<void**>(&pointer); }
};

HRESULT save_shortcut(const wchar_t* shortcut, const std::wstring& program) {
    Owned<IShellLinkW> link;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkW, link.out());
    if (FAILED(result)) return result;
    link->SetPath(program.c_str());
    link->SetWorkingDirectory(program.substr(0, program.find_last_of(L'\\')).c_str());
    link->SetIconLocation(program.c_str(), 0);
    Owned<IPropertyStore> store;
    if (FAILED(result = link->QueryInterface(IID_IPropertyStore, store.out()))) return result;
    PROPVARIANT value{};
    value.vt = VT_LPWSTR;
    value.pwszVal = const_cast<wchar_t*>(AppID);
    if (FAILED(result = store->SetValue(PKEY_AppUserModel_ID, value))) return result;
    if (FAILED(result = store->Commit())) return result;
    Owned<IPersistFile> file;
    if (FAILED(result = link->QueryInterface(IID_IPersistFile, file.out()))) return result;
    return file->Save(shortcut, TRUE);
}

// Whether the saved shortcut gives back the identity when the shell reads it again.
bool identity_kept(const wchar_t* shortcut) {
    Owned<IShellLinkW> link;
    Owned<IPersistFile> file;
    Owned<IPropertyStore> store;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                link.out())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.out())) ||
        FAILED(file->Load(shortcut, STGM_READ)) ||
        FAILED(link->QueryInterface(IID_IPropertyStore, store.out())))
        return false;
    PROPVARIANT value{};
    const bool kept = SUCCEEDED(store->GetValue(PKEY_AppUserModel_ID, &value)) &&
                      value.vt == VT_LPWSTR && std::wstring(value.pwszVal) == AppID;
    PropVariantClear(&value);
    return kept;
}

// Little-endian bytes, as a shortcut file holds its numbers.
struct Bytes {
    std::vector<unsigned char> data;
    void u8(unsigned value) { data.push_back(static_cast<unsigned char>(value)); }
    void u16(unsigned value) { u8(value & 0xFF), u8(value >> 8 & 0xFF); }
    void u32(unsigned long value) { u16(value & 0xFFFF), u16(value >> 16 & 0xFFFF); }
    void add(const void* bytes, size_t size) {
        const auto* first = static_cast<const unsigned char*>(bytes);
        data.insert(data.end(), first, first + size);
    }
    // A structure whose first field is its size, counting that field.
    void add_sized(const Bytes& body) {
        u32(body.data.size() + 4);
        add(body.data.data(), body.data.size());
    }
};

// The identity as a shortcut file stores it: a property store data block with one storage,
// the application user model property set, holding one string.
Bytes identity_block() {
    const std::wstring id = AppID;
    Bytes value;
    value.u32(PKEY_AppUserModel_ID.pid);
    value.u8(0);
    value.u16(VT_LPWSTR), value.u16(0);
    value.u32(id.size() + 1);
    for (wchar_t c : id) value.u16(c);
    for (size_t bytes = 2 * id.size(); bytes < 2 * id.size() + 2 || bytes % 4; bytes++) value.u8(0);
    Bytes storage;
    storage.u32(0x53505331);  // "1SPS"
    storage.add(&PKEY_AppUserModel_ID.fmtid, sizeof(GUID));
    storage.add_sized(value);
    storage.u32(0);  // no more values
    Bytes block;
    block.u32(0xA0000009);  // the property store block's signature
    block.add_sized(storage);
    block.u32(0);  // no more storages
    Bytes sized;
    sized.add_sized(block);
    return sized;
}

std::vector<unsigned char> read_file(const wchar_t* path) {
    std::vector<unsigned char> bytes;
    if (FILE* in = _wfopen(path, L"rb")) {
        for (int c; (c = std::fgetc(in)) != EOF;) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(in);
    }
    return bytes;
}

bool write_file(const wchar_t* path, const std::vector<unsigned char>& bytes) {
    FILE* out = _wfopen(path, L"wb");
    if (!out) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

// Writes the identity block into a saved shortcut, for a shell that leaves the property out of
// the file (Wine's): in place of the empty block that ends the file, then that end again.
bool add_identity_block(const wchar_t* shortcut) {
    std::vector<unsigned char> bytes = read_file(shortcut);
    if (bytes.size() < 4 || bytes[bytes.size() - 4] || bytes[bytes.size() - 3] ||
        bytes[bytes.size() - 2] || bytes[bytes.size() - 1])
        return false;
    bytes.resize(bytes.size() - 4);
    const Bytes block = identity_block();
    bytes.insert(bytes.end(), block.data.begin(), block.data.end());
    bytes.insert(bytes.end(), 4, 0);
    return write_file(shortcut, bytes);
}

// The program a saved shortcut starts, as the shell reads it again: the path it holds or, when
// it holds none, the one its item list names. Wine's shell keeps that path in the ANSI code
// page alone, which loses the letters of a profile named outside it ("C:\users\j?rg"): such a
// shortcut starts nothing.
std::wstring target_of(const wchar_t* shortcut) {
    Owned<IShellLinkW> link;
    Owned<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                link.out())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.out())) ||
        FAILED(file->Load(shortcut, STGM_READ)))
        return L"";
    std::wstring path(32768, L'\0');
    if (link->GetPath(&path[0], static_cast<int>(path.size()), nullptr, SLGP_RAWPATH) != S_OK ||
        !path[0]) {
        PIDLIST_ABSOLUTE items = nullptr;
        if (FAILED(link->GetIDList(&items)) || !SHGetPathFromIDListW(items, &path[0])) path[0] = 0;
        CoTaskMemFree(items);
    }
    path.resize(wcslen(path.c_str()));
    return path;
}

bool leads_to(const wchar_t* shortcut, const std::wstring& program) {
    return lstrcmpiW(target_of(shortcut).c_str(), program.c_str()) == 0;
}

// Takes the link information (where the ANSI path is) out of a saved shortcut, which then
// leads to the program through its item list, whose names are stored in UTF-16.
bool drop_link_info(const wchar_t* shortcut) {
    const size_t flags_at = 0x14, header_size = 0x4C;
    const unsigned long has_id_list = 0x1, has_link_info = 0x2;
    std::vector<unsigned char> bytes = read_file(shortcut);
    auto u16 = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    auto u32 = [&](size_t at) { return u16(at) | static_cast<unsigned long>(u16(at + 2)) << 16; };
    if (bytes.size() < header_size + 2 || !(u32(flags_at) & has_link_info)) return false;
    size_t at = header_size;
    if (u32(flags_at) & has_id_list) at += 2 + u16(at);
    if (at + 4 > bytes.size() || u32(at) > bytes.size() - at) return false;
    bytes.erase(bytes.begin() + at, bytes.begin() + at + u32(at));
    bytes[flags_at] &= ~has_link_info;
    return write_file(shortcut, bytes);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 || FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    const bool made =
        SUCCEEDED(save_shortcut(argv[1], argv[2])) &&
        (identity_kept(argv[1]) || add_identity_block(argv[1])) &&
        (leads_to(argv[1], argv[2]) || (drop_link_info(argv[1]) && leads_to(argv[1], argv[2])));
    CoUninitialize();
    return made ? 0 : 1;
}
