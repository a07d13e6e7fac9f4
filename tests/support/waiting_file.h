// A name at which a read would wait for ever instead of finding a document: what a reader of
// files in open folders must refuse at once.
#pragma once

#include <stdexcept>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

// On POSIX a FIFO, made in the folder; on Windows a device name, which stands in every folder.
inline std::string waiting_file(const std::string& folder) {
#ifdef _WIN32
    return folder + "/NUL";
#else
    const std::string path = folder + "/fifo";
    if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("cannot make FIFO " + path);
    return path;
#endif
}
