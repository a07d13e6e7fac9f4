#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "writer_process.h"

namespace crash {
namespace {

constexpr const char* WriterFlag = "--writer";

// One whole sequence number from the pipe; false once the writer's end is closed.
bool read_seq(HANDLE pipe, std::int64_t& seq) {
    char* into = reinterpret_cast<char*>(&seq);
    DWORD left = sizeof seq;
    while (left > 0) {
        DWORD got = 0;
        if (!ReadFile(pipe, into, left, &got, nullptr) || got == 0) return false;
        into += got;
        left -= got;
    }
    return true;
}

std::wstring own_program() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH) throw std::runtime_error("no program path");
    return path;
}

// The writer gets the pipe's end by inheritance and its number on the command line.
PROCESS_INFORMATION start_writer(const std::string& folder, std::int64_t first, HANDLE ack) {
    std::wstring command = L"\"" + own_program() + L"\" --writer " +
                           std::to_wstring(reinterpret_cast<std::uintptr_t>(ack)) + L" " +
                           std::to_wstring(first) + L" \"" +
                           std::wstring(folder.begin(), folder.end()) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        throw std::runtime_error("cannot start the writer: " + std::to_string(GetLastError()));
    }
    CloseHandle(process.hThread);
    return process;
}

}  // namespace

void run_if_writer(int argc, char** argv, const Writer& writer) {
    if (argc != 5 || std::strcmp(argv[1], WriterFlag) != 0) return;
    const auto ack = reinterpret_cast<HANDLE>(std::strtoull(argv[2], nullptr, 10));
    writer(argv[4], std::strtoll(argv[3], nullptr, 10), [ack](std::int64_t seq) {
        DWORD written = 0;
        if (!WriteFile(ack, &seq, sizeof seq, &written, nullptr) || written != sizeof seq) {
            std::_Exit(3);
        }
    });
    std::_Exit(0);
}

// A process starts far more slowly on Windows than a fork, so the delay counts from the
// writer's first finished save: before it, a kill would only ever meet the start.
std::int64_t kill_writer_after(const std::string& folder, std::int64_t first,
                               std::chrono::microseconds delay, const Writer&) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE reader = nullptr, ack = nullptr;
    if (!CreatePipe(&reader, &ack, &inherited, 0)) throw std::runtime_error("no pipe");
    SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
    const PROCESS_INFORMATION writer = start_writer(folder, first, ack);
    CloseHandle(ack);
    std::int64_t last = -1;
    std::int64_t seq = 0;
    if (read_seq(reader, seq)) last = seq;
    std::this_thread::sleep_for(delay);
    TerminateProcess(writer.hProcess, 9);
    WaitForSingleObject(writer.hProcess, INFINITE);
    CloseHandle(writer.hProcess);
    while (read_seq(reader, seq)) last = seq;
    CloseHandle(reader);
    return last;
}

}  // namespace crash
