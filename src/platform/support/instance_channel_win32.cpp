// The channel on Windows: two events in the logon session's namespace (Local\), named with the
// user's SID, so that neither another session nor another account shares them, and no file is
// needed. The running copy makes the "ask" event and keeps it; a copy that finds it made already
// sets it, and waits for the running copy to set "shown". Windows closes the events with the
// process, however the process ends.
// clang-format off
#include <windows.h>
#include <sddl.h>
// clang-format on

#include <utility>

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
    // Room for the longest SID there is, so that one query does.
    alignas(TOKEN_USER) unsigned char user[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    LPWSTR sid = nullptr;
    std::wstring text;
    if (GetTokenInformation(token, TokenUser, user, sizeof user, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user)->User.Sid, &sid)) {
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
    if (held->asked && GetLastError() == ERROR_ALREADY_EXISTS) {
        state_ = State::HeldElsewhere;
        return;
    }
    held->shown = CreateEventW(nullptr, TRUE, FALSE, event_name(suffix, L"shown").c_str());
    if (!held->asked || !held->shown) {
        reason_ = "cannot make the events for later copies: " + windows_error_text(GetLastError());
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
    for (;;) {
        Held events;  // closes whatever of them was opened
        events.asked = OpenEventW(EVENT_MODIFY_STATE, FALSE, event_name(suffix, L"ask").c_str());
        events.shown = OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE,
                                  event_name(suffix, L"shown").c_str());
        if (events.asked && events.shown) {
            ResetEvent(events.shown);
            // Windows lets a program come to the front only when the one in front allows it.
            AllowSetForegroundWindow(ASFW_ANY);
            SetEvent(events.asked);
            CloseHandle(std::exchange(events.asked, nullptr));
            const DWORD wait = static_cast<DWORD>(time_left(deadline).count());
            return WaitForSingleObject(events.shown, wait) == WAIT_OBJECT_0;
        }
        // The running copy makes "ask" a moment before "shown".
        if (time_left(deadline) < RetryInterval) return false;
        Sleep(static_cast<DWORD>(RetryInterval.count()));
    }
}

}  // namespace fw
