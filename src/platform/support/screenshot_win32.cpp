// Screenshots on Windows: a new file through a UTF-16 path, never over an existing one.
#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/services/wide_path.h"
#include "platform/support/png_writer.h"
#include "platform/support/screenshot.h"

namespace fw {

namespace {
// Expects a GetLastError() code, which is numbered differently from errno.
std::runtime_error failure(const std::string& what, DWORD error) {
    return std::runtime_error(what + ": " + windows_error_text(error));
}

// The whole buffer into a new file. Returns false when the name is taken.
bool write_new_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    const std::wstring wide = wide_path(path);
    // CREATE_NEW checks and creates in one step. The share mode of 0 keeps other programs from
    // opening the picture until it is complete and the handle is closed.
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Either code means the name is taken, and save() goes on to the next number.
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return false;
        throw failure("cannot create " + path, error);
    }
    DWORD written = 0;
    // A call that succeeds but writes fewer bytes than asked counts as a failure.
    const bool wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                 nullptr) &&
                       written == bytes.size();
    // Read before CloseHandle, which may replace the last error.
    const DWORD error = wrote ? ERROR_SUCCESS : GetLastError();
    // CloseHandle stands first in the condition so that it runs even after a failed write. The
    // handle has to be closed before DeleteFileW, since a file opened without delete sharing
    // cannot be deleted while open.
    if (!CloseHandle(file) || !wrote) {
        DeleteFileW(wide.c_str());
        throw failure("cannot write " + path, wrote ? GetLastError() : error);
    }
    return true;
}
}  // namespace

std::string Screenshot::save(const std::uint32_t* rgb, int width, int height,
                             const std::string& folder, const std::string& title,
                             std::time_t when) {
    if (folder.empty()) throw std::runtime_error("no pictures folder to keep pictures in");
    std::error_code error;
    // The folder is UTF-8, while a path made from a plain narrow string would be read in the
    // system's code page.
    std::filesystem::create_directories(std::filesystem::u8path(folder), error);
    if (error) throw std::runtime_error("cannot make " + folder + ": " + error.message());
    const std::vector<unsigned char> png = PngWriter::encode(rgb, width, height, Scale);
    std::tm local{};
    // Microsoft's localtime_s takes the result first, the reverse of localtime_r.
    localtime_s(&local, &when);
    for (int nth = 1; nth <= MaxSameSecond; ++nth) {
        const std::string path = folder + PathSeparator + file_name(title, local, nth);
        if (write_new_file(path, png)) return path;
    }
    throw std::runtime_error("too many screenshots in one second in " + folder);
}

}  // namespace fw
