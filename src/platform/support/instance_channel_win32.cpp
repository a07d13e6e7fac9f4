// The channel on Windows: a named pipe. Pipes live in one namespace for the whole machine, so
// the name is made from the save's folder, and the pipe is open to the account that runs the
// game and to nobody else. The running copy keeps one instance of the pipe and serves it without
// waiting: an asking copy connects, is answered, and closes; then the instance is free again.
#include <windows.h>
#include <sddl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/services/fnv1a.h"
#include "platform/services/wide_path.h"
#include "platform/support/instance_channel.h"

namespace fw {
namespace {

// A copy that connected but never closes must not keep the channel from the next one.
constexpr DWORD ClosingGraceMilliseconds = 3000;
// How long a frame may wait for the answer to be written, at the most.
constexpr DWORD AnswerWriteMilliseconds = 200;

// The same folder, however it was spelled: full path, no separator at the end, one case.
std::wstring pipe_name(const std::string& folder) {
    std::wstring path = wide_path(folder);
    std::vector<wchar_t> full(MAX_PATH);
    for (;;) {
        const DWORD size = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()),
                                            full.data(), nullptr);
        if (size == 0) break;
        if (size < full.size()) {
            path.assign(full.data(), size);
            break;
        }
        full.resize(size);
    }
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    std::replace(path.begin(), path.end(), L'/', L'\\');
    CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    // A hash of the UTF-16 units: a pipe name has no room for a whole path.
    Fnv1a fnv;
    for (const wchar_t unit : path) fnv.add(static_cast<unsigned short>(unit));
    const std::uint64_t hash = fnv.value();
    std::wstring name = L"\\\\.\\pipe\\purrholm-";
    for (int shift = 60; shift >= 0; shift -= 4) {
        name += L"0123456789abcdef"[(hash >> shift) & 0xf];
    }
    return name;
}

std::string failure(const std::string& what) {
    return what + ": " + windows_error_text(GetLastError());
}

// Full access for the account that runs the game, nothing for anyone else.
class OwnerOnly {
  public:
    OwnerOnly() {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return;
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::vector<unsigned char> user(size);
        LPWSTR sid = nullptr;
        if (size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size) &&
            ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid)) {
            const std::wstring sddl = std::wstring(L"D:P(A;;GA;;;") + sid + L")";
            LocalFree(sid);
            ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                 &descriptor_, nullptr);
        }
        CloseHandle(token);
    }
    ~OwnerOnly() {
        if (descriptor_) LocalFree(descriptor_);
    }
    OwnerOnly(const OwnerOnly&) = delete;
    OwnerOnly& operator=(const OwnerOnly&) = delete;

    SECURITY_ATTRIBUTES* attributes() {
        if (!descriptor_) return nullptr;
        attributes_ = {sizeof(attributes_), descriptor_, FALSE};
        return &attributes_;
    }

  private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

// Waits at most the given time for an overlapped call on the handle; gives it up after that.
bool finish_within(HANDLE handle, OVERLAPPED* call, DWORD milliseconds, DWORD* moved) {
    if (WaitForSingleObject(call->hEvent, milliseconds) == WAIT_OBJECT_0) {
        return GetOverlappedResult(handle, call, moved, FALSE) != 0;
    }
    CancelIo(handle);
    GetOverlappedResult(handle, call, moved, TRUE);
    return false;
}

}  // namespace

// One pipe instance and the overlapped call on it: first the wait for a connection, then, once
// answered, a read that ends when the asking copy closes its side. A call that ended before it
// returned is never waited for: only one in flight is.
struct InstanceChannel::Pipe {
    enum class Phase { Listening, Answered };

    HANDLE handle = INVALID_HANDLE_VALUE;
    HANDLE event = nullptr;
    OVERLAPPED call{};
    bool in_flight = false;
    Phase phase = Phase::Listening;
    // A copy that connected before the wait for it began.
    bool connected_early = false;
    DWORD answered_at = 0;
    char sink = 0;

    ~Pipe() {
        if (handle != INVALID_HANDLE_VALUE) {
            settle();
            CloseHandle(handle);
        }
        if (event) CloseHandle(event);
    }

    void start_call() {
        ResetEvent(event);
        call = {};
        call.hEvent = event;
    }

    // Whether the call started is in flight now, given what starting it returned.
    bool flying(BOOL returned) {
        in_flight = !returned && GetLastError() == ERROR_IO_PENDING;
        return in_flight;
    }

    bool call_ended() {
        if (!in_flight || WaitForSingleObject(event, 0) != WAIT_OBJECT_0) return false;
        in_flight = false;
        return true;
    }

    // Gives up the call in flight, if any, and waits until Windows is done with it.
    void settle() {
        if (!in_flight) return;
        CancelIo(handle);
        DWORD moved = 0;
        GetOverlappedResult(handle, &call, &moved, TRUE);
        in_flight = false;
    }

    // Starts waiting for the next asking copy.
    bool listen() {
        phase = Phase::Listening;
        start_call();
        const BOOL connected = ConnectNamedPipe(handle, &call);
        connected_early = !connected && GetLastError() == ERROR_PIPE_CONNECTED;
        return flying(connected) || connected_early;
    }

    // Whether an asking copy is there to be answered; a connection that failed is dropped.
    bool asked() {
        if (connected_early) return true;
        if (!call_ended()) return false;
        DWORD moved = 0;
        if (GetOverlappedResult(handle, &call, &moved, FALSE)) return true;
        next();
        return false;
    }

    void answer(const std::function<void()>& show) {
        show();
        start_call();
        // A few bytes fit the pipe's buffer, so the write ends at once; Wine still finishes it
        // a moment later, in its server.
        const DWORD size = static_cast<DWORD>(std::strlen(Answer));
        if (flying(WriteFile(handle, Answer, size, nullptr, &call)) &&
            WaitForSingleObject(event, AnswerWriteMilliseconds) != WAIT_OBJECT_0) {
            settle();
        }
        in_flight = false;
        phase = Phase::Answered;
        answered_at = GetTickCount();
        start_call();
        // Ends with an error once the asking copy has read its answer and closed.
        flying(ReadFile(handle, &sink, 1, nullptr, &call));
    }

    bool asker_gone() {
        return !in_flight || call_ended() ||
               GetTickCount() - answered_at > ClosingGraceMilliseconds;
    }

    void next() {
        settle();
        DisconnectNamedPipe(handle);
        listen();
    }
};

InstanceChannel::InstanceChannel(const std::string& folder) : folder_(folder) {
    auto pipe = std::make_unique<Pipe>();
    pipe->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!pipe->event) {
        reason_ = failure("cannot make an event");
        return;
    }
    OwnerOnly owner;
    // The first instance of the name, or none: a pipe someone else made first is not ours.
    pipe->handle = CreateNamedPipeW(
        pipe_name(folder).c_str(),
        PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 64, 64,
        0, owner.attributes());
    if (pipe->handle == INVALID_HANDLE_VALUE) {
        reason_ = failure("cannot make the pipe for " + folder);
        return;
    }
    if (!pipe->listen()) {
        reason_ = failure("cannot listen on the pipe for " + folder);
        return;
    }
    pipe_ = std::move(pipe);
}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::listening() const { return pipe_ != nullptr; }

void InstanceChannel::serve(const std::function<void()>& show) {
    if (!pipe_) return;
    if (pipe_->phase == Pipe::Phase::Answered) {
        if (pipe_->asker_gone()) pipe_->next();
    } else if (pipe_->asked()) {
        pipe_->answer(show);
    }
}

bool InstanceChannel::ask_to_show(const std::string& folder, std::chrono::milliseconds timeout) {
    const std::wstring name = pipe_name(folder);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto left = [&] {
        return std::max(std::chrono::milliseconds(0),
                        std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now()));
    };
    HANDLE pipe = INVALID_HANDLE_VALUE;
    for (;;) {
        pipe = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        if (pipe != INVALID_HANDLE_VALUE) break;
        // The running copy takes the lock a moment before it listens, and serves one asking
        // copy at a time.
        const DWORD error = GetLastError();
        const bool may_come = error == ERROR_FILE_NOT_FOUND || error == ERROR_PIPE_BUSY;
        if (!may_come || left() < RetryInterval) return false;
        Sleep(static_cast<DWORD>(RetryInterval.count()));
    }
    // Windows lets a program come to the front only when the one in front allows it.
    ULONG server = 0;
    if (GetNamedPipeServerProcessId(pipe, &server)) AllowSetForegroundWindow(server);
    char answer[16] = {};
    DWORD moved = 0;
    OVERLAPPED call{};
    call.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool answered = false;
    if (call.hEvent) {
        const bool started = ReadFile(pipe, answer, sizeof(answer) - 1, nullptr, &call) ||
                             GetLastError() == ERROR_IO_PENDING;
        answered = started &&
                   finish_within(pipe, &call, static_cast<DWORD>(left().count()), &moved) &&
                   std::string(answer, moved) == Answer;
        CloseHandle(call.hEvent);
    }
    CloseHandle(pipe);
    return answered;
}

}  // namespace fw
