// Windows only: the program keeps its paths as UTF-8 text, and Windows' file calls take UTF-16.
// Every file call goes through the wide forms, so that a profile folder with letters outside
// the active code page still works.
#pragma once

#include <string>

namespace fw {

// The UTF-16 form of a UTF-8 path.
std::wstring wide_path(const std::string& utf8);

// The UTF-8 form of a UTF-16 path.
std::string utf8_path(const std::wstring& wide);

// The errno value nearest to a Windows error code, for callers that report through strerror.
int errno_from_windows(unsigned long error);

// Windows' own text for an error code, on one line.
std::string windows_error_text(unsigned long error);

}  // namespace fw
