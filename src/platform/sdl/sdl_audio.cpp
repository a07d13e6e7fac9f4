#include "platform/sdl/sdl_audio.h"

#include <cstdio>

namespace fw {

SdlAudio::~SdlAudio() {
    close();
}

void SdlAudio::close() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (tried_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
    tried_ = false;
    playing_ = false;
}

// Opened at the first sound rather than at start-up: a player who mutes before any sound, or
// a machine without sound, never pays for the device, and start-up does not wait for it.
bool SdlAudio::open() {
    if (tried_) return device_ != 0;
    tried_ = true;
    SDL_AudioSpec want{};
    want.freq = SampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = DeviceBufferSamples;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }
    if (!device_) {
        std::printf("No sound device: running silently\n");
        std::fflush(stdout);
    }
    return device_ != 0;
}

void SdlAudio::play(const std::vector<std::int16_t>& samples, int sample_rate) {
    if (muted_ || sample_rate != SampleRate || !open()) return;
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

void SdlAudio::pause_when_drained() {
    if (playing_ && SDL_GetQueuedAudioSize(device_) == 0) stop();
}

void SdlAudio::stop() {
    SDL_PauseAudioDevice(device_, 1);
    SDL_ClearQueuedAudio(device_);
    playing_ = false;
}

bool SdlAudio::toggle_mute() {
    muted_ = !muted_;
    if (muted_ && playing_) stop();
    return muted_;
}

}  // namespace fw
