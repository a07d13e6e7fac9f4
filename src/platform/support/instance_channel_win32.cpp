// The channel on Windows: two events in the logon session's namespace (Local\), named with the
// user's SID, so that neither another session nor another account shares them, and no file is
// needed. The running copy makes the "ask" event and keeps it; a copy that finds it made already
// sets it, and waits for the running copy to set "shown". Windows closes the events with the
// process, however the process ends.
#include <windows.h>
#include <sddl.h>

#include <vector>

#include "platform/services/wide_path.h"
#include "platform/support/instance_channel.h"

namespace fw {

struct InstanceChannel::Held {
    HANDLE asked = nullptr;
    HANDLE shown = nullptr;
    ~Held() {
        if (asked) CloseHandle(asked);
        if (shown) CloseHandle(shown);
    }
};

namespace {

std::wstring user_sid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    LPWSTR sid = nullptr;
    std::wstring text;
    if (size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid)) {
        text = sid;
        LocalFree(sid);
    }
    CloseHandle(token);
    return text;
}

std::wstring event_name(const std::string& suffix, const wchar_t* role) {
    return L"Local\\Purrholm-" + user_sid() + wide_path(suffix) + L"-" + role;
}

}  // namespace

InstanceChannel::InstanceChannel(const std::string& suffix) {
    auto held = std::make_unique<Held>();
    held->asked = CreateEventW(nullptr, TRUE, FALSE, event_name(suffix, L"ask").c_str());
    const bool made_here = held->asked && GetLastError() != ERROR_ALREADY_EXISTS;
    if (held->asked && !made_here) {
        state_ = State::HeldElsewhere;
        return;
    }
    held->shown = CreateEventW(nullptr, TRUE, FALSE, event_name(suffix, L"shown").c_str());
    if (!held->asked || !held->shown) {
        reason_ = "cannot make the events for later copies: " +
                  windows_error_text(GetLastError());
        return;
    }
    held_ = std::move(held);
    state_ = State::Held;
}

InstanceChannel::~InstanceChannel() = default;

std::intptr_t InstanceChannel::waitable() const {
    return held_ ? reinterpret_cast<std::intptr_t>(held_->asked) : -1;
}

// One "shown" answers every copy that asked before it: each waits for it after its own ask.
void InstanceChannel::serve(const std::function<void()>& show) {
    if (!held_ || WaitForSingleObject(held_->asked, 0) != WAIT_OBJECT_0) return;
    ResetEvent(held_->asked);
    show();
    SetEvent(held_->shown);
}

bool InstanceChannel::ask_to_show(const std::string& suffix, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    HANDLE asked = nullptr;
    HANDLE shown = nullptr;
    for (;;) {
        asked = OpenEventW(EVENT_MODIFY_STATE, FALSE, event_name(suffix, L"ask").c_str());
        shown = OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE,
                           event_name(suffix, L"shown").c_str());
        if (asked && shown) break;
        if (asked) CloseHandle(asked);
        if (shown) CloseHandle(shown);
        // The running copy makes "ask" a moment before "shown".
        if (time_left(deadline) < RetryInterval) return false;
        Sleep(static_cast<DWORD>(RetryInterval.count()));
    }
    ResetEvent(shown);
    // Windows lets a program come to the front only when the one in front allows it.
    AllowSetForegroundWindow(ASFW_ANY);
    SetEvent(asked);
    CloseHandle(asked);
    const bool answered =
        WaitForSingleObject(shown, static_cast<DWORD>(time_left(deadline).count())) ==
        WAIT_OBJECT_0;
    CloseHandle(shown);
    return answered;
}

}  // namespace fw
