// The pictures folder on Windows: the user's Pictures known folder, wherever the user moved it.
// clang-format off
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

#include "platform/services/wide_path.h"
#include "platform/support/pictures_folder.h"

namespace fw {

const char* const PicturesFolder::NoFolderReason = "no pictures folder to keep pictures in";

std::string PicturesFolder::find() {
    wchar_t* path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &path))) {
        folder = utf8_path(path);
    }
    CoTaskMemFree(path);
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
}

}  // namespace fw
