#include "platform/sdl/sdl_audio.h"

#include <utility>

#include "platform/services/log.h"

namespace fw {

void SdlAudio::close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
    playing_ = false;
}

// Opened at a sound rather than at start-up, and closed again when quiet: an open device, even
// paused, keeps SDL's audio threads waking many times a second, and a desktop pet mostly rests.
// A player who mutes before any sound, or a machine without sound, never pays for it.
bool SdlAudio::open() {
    if (device_) return true;
    if (failed_) return false;
    SDL_AudioSpec want{};
    want.freq = Melody::SampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = DeviceBufferSamples;
    asked_ = true;
    without_standard_error([&] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (!device_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    });
    if (!device_) {
        failed_ = true;
        log_line("No sound device: running silently");
    }
    return device_ != 0;
}

void SdlAudio::play(const std::vector<std::int16_t>& samples, int sample_rate) {
    if (muted_ || sample_rate != Melody::SampleRate || failed_) return;
    if (!device_) {
        // Opening takes a while on some systems: not inside the frame that wants the sound
        // (the very first frame, at start-up), but before the next one.
        waiting_ = samples;
        return;
    }
    start(samples);
}

void SdlAudio::start(const std::vector<std::int16_t>& samples) {
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, samples.data(),
                   static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
    // Trailing silence fills the device's own buffer, so pausing once the queue is empty
    // never cuts the end of the sound.
    static const std::vector<std::int16_t> silence(TrailingSilenceSamples, 0);
    SDL_QueueAudio(device_, silence.data(),
                   static_cast<Uint32>(silence.size() * sizeof(std::int16_t)));
    SDL_PauseAudioDevice(device_, 0);
    playing_ = true;
}

void SdlAudio::settle() {
    if (!waiting_.empty()) {
        const std::vector<std::int16_t> samples = std::move(waiting_);
        waiting_.clear();
        if (!muted_ && open()) start(samples);
        return;
    }
    if (!device_) return;
    if (playing_) {
        if (SDL_GetQueuedAudioSize(device_) == 0) stop();
        return;
    }
    if (SDL_GetTicks64() - quiet_since_ >= keep_open_milliseconds_) close();
}

void SdlAudio::stop() {
    SDL_PauseAudioDevice(device_, 1);
    SDL_ClearQueuedAudio(device_);
    playing_ = false;
    quiet_since_ = SDL_GetTicks64();
}

bool SdlAudio::has_device() {
    if (!asked_ && open() && !playing_ && waiting_.empty()) close();
    return !failed_;
}

bool SdlAudio::toggle_mute() {
    muted_ = !muted_;
    if (muted_) waiting_.clear();
    if (muted_ && playing_) stop();
    return muted_;
}

}  // namespace fw
