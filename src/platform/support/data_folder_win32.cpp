// The data folder on Windows: the roaming application data folder, where SDL's pref path puts
// it as well (%APPDATA%\<vendor>\<app>\). The shell knows it even where the profile folder has
// letters outside the active code page.
#include <windows.h>
#include <shlobj.h>

#include <stdexcept>

#include "platform/services/wide_path.h"
#include "platform/support/data_folder.h"

namespace fw {
namespace {

void make_folder(const std::string& path) {
    const std::wstring wide = wide_path(path);
    if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        throw std::runtime_error("cannot make the folder " + path + ": " +
                                 windows_error_text(GetLastError()));
    }
    const DWORD kind = GetFileAttributesW(wide.c_str());
    if (kind == INVALID_FILE_ATTRIBUTES || !(kind & FILE_ATTRIBUTE_DIRECTORY)) {
        throw std::runtime_error("not a folder: " + path);
    }
}

}  // namespace

std::string DataFolder::base() {
    wchar_t folder[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, folder))) {
        return "";
    }
    std::string path = utf8_path(folder);
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

std::string DataFolder::make(const std::string& base, const std::string& vendor,
                             const std::string& app) {
    if (base.empty()) throw std::runtime_error("no data folder: Windows names no AppData folder");
    std::string path = base;
    for (const std::string& part : {vendor, app}) {
        path += "\\" + part;
        make_folder(path);
    }
    return path + "\\";
}

}  // namespace fw
