// Logs, one line each, the calls through which the desktop program shows a frame and plays
// a sound, with the wall-clock time:
//   <seconds> present <output width>x<output height>
//   <seconds> audio-open
//   <seconds> audio-queue <bytes>
//   <seconds> audio-unpause
//   <seconds> audio-close
// into the file that PRESENT_PROBE_LOG names. Loaded with LD_PRELOAD by
// scripts/test.d/32-desktop-window.sh and scripts/measure_fullscreen.sh.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

void log_line(const char* format, ...) {
    static int fd = -2;
    if (fd == -2) {
        const char* path = getenv("PRESENT_PROBE_LOG");
        fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (fd < 0) return;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    char line[160];
    int n =
        snprintf(line, sizeof line, "%lld.%09ld ", static_cast<long long>(now.tv_sec), now.tv_nsec);
    va_list args;
    va_start(args, format);
    n += vsnprintf(line + n, sizeof line - static_cast<std::size_t>(n), format, args);
    va_end(args);
    if (n < static_cast<int>(sizeof line) - 1) line[n++] = '\n';
    if (write(fd, line, static_cast<std::size_t>(n)) < 0) return;
}

template <typename Function>
Function real(Function, const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" {

void SDL_RenderPresent(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    real(&SDL_RenderPresent, "SDL_RenderPresent")(renderer);
    log_line("present %dx%d", w, h);
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture,
                                      const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                                      int allowed_changes) {
    log_line("audio-open");
    return real(&SDL_OpenAudioDevice, "SDL_OpenAudioDevice")(device, iscapture, desired, obtained,
                                                             allowed_changes);
}

int SDL_QueueAudio(SDL_AudioDeviceID dev, const void* data, Uint32 len) {
    log_line("audio-queue %u", static_cast<unsigned>(len));
    return real(&SDL_QueueAudio, "SDL_QueueAudio")(dev, data, len);
}

void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
    if (!pause_on) log_line("audio-unpause");
    real(&SDL_PauseAudioDevice, "SDL_PauseAudioDevice")(dev, pause_on);
}

void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
    log_line("audio-close");
    real(&SDL_CloseAudioDevice, "SDL_CloseAudioDevice")(dev);
}
}
