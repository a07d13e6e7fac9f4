// The desktop's sound: one queued mono stream on a device opened at the first sound, and a
// mute that lasts until the program ends.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace fw {

class SdlAudio {
  public:
    static constexpr int SampleRate = 22050;
    static constexpr int DeviceBufferSamples = 1024;
    static constexpr int TrailingSilenceSamples = 2 * DeviceBufferSamples;

    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Starts the samples, replacing what plays. While muted nothing is opened or started.
    void play(const std::vector<std::int16_t>& samples, int sample_rate);
    // Called once per frame: pauses a device whose queue has run dry.
    void pause_when_drained();
    // Silences what plays now and every later sound, or lets sound play again; returns
    // whether sound is now off.
    bool toggle_mute();
    bool muted() const { return muted_; }
    // Closes the device, if open; called before SDL itself is shut down.
    void close();

  private:
    bool open();
    void stop();

    SDL_AudioDeviceID device_ = 0;
    bool tried_ = false;
    bool playing_ = false;
    bool muted_ = false;
};

}  // namespace fw
