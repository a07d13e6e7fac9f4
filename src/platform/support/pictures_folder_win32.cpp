// The pictures folder on Windows: the user's Pictures known folder, wherever the user moved it.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/services/wide_path.h"
#include "platform/support/pictures_folder.h"

namespace fw {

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
