// The process set-up on Windows. The program is a GUI program, so it opens no console of its
// own; started from one, it writes its log lines there. Closing that console, Ctrl-C and
// Ctrl-Break end the game as SIGTERM and SIGINT do elsewhere: the frame loop stops, and the
// game shuts down as after closing its window.
#include <windows.h>

#include <cstdio>
#include <iostream>

#include "platform/framework/framework.h"
#include "programs/process_setup.h"
#include "platform/services/stop_request.h"
#include "platform/support/best_effort_output.h"

namespace desktop {
namespace {

// Windows ends the process soon after the handler returns from a close, log-off or shut-down
// event; holding it here gives the main thread that time to finish.
constexpr DWORD ShutdownGraceMilliseconds = 4000;

BOOL WINAPI on_console_event(DWORD event) {
    fw::request_stop();
    fw::quit();
    switch (event) {
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            Sleep(ShutdownGraceMilliseconds);
            return TRUE;
        default:
            return TRUE;
    }
}

// The standard streams of a GUI program lead nowhere; they write to the console that started
// the program, if any, and otherwise to NUL, so that no write fails.
void reach_parent_console() {
    const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    const char* out = attached ? "CONOUT$" : "NUL";
    if (!std::freopen(out, "w", stdout) || !std::freopen(out, "w", stderr)) {
        std::freopen("NUL", "w", stdout);
        std::freopen("NUL", "w", stderr);
    }
    if (attached) SetConsoleCtrlHandler(on_console_event, TRUE);
}

}  // namespace

void prepare_process() {
    // Started from a console that already redirects the streams (a pipe, a file), keep those.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) {
        reach_parent_console();
    } else if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        SetConsoleCtrlHandler(on_console_event, TRUE);
    }
    // Windows' C runtime buffers "line-buffered" streams fully: write at once instead.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // Never freed: std::cout is still flushed after every static object is gone.
    std::cout.rdbuf(new fw::BestEffortOutput(stdout));
}

}  // namespace desktop
