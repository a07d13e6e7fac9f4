// The desktop's sound: one queued mono stream on a device that is open only around the
// sounds, and a mute that lasts until the program ends.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/framework/framework.h"

namespace fw {

class SdlAudio {
  public:
    // The device plays the melodies' own rate, Melody::SampleRate, and no other.
    static constexpr int DeviceBufferSamples = 1024;
    static constexpr int TrailingSilenceSamples = 2 * DeviceBufferSamples;
    // How long the device stays open after a sound, for the next one.
    static constexpr Uint64 KeepOpenMilliseconds = 10000;

    explicit SdlAudio(Uint64 keep_open_milliseconds = KeepOpenMilliseconds)
        : keep_open_milliseconds_(keep_open_milliseconds) {}
    ~SdlAudio() { close(); }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Starts the samples, replacing what plays (from the next settle when the device must be
    // opened first). While muted nothing is opened or started.
    void play(const std::vector<std::int16_t>& samples, int sample_rate);
    // Called once per frame, before it: opens the device for a sound that waits for it,
    // pauses a device whose queue has run dry, and closes it once it has been quiet a while.
    void settle();
    // Silences what plays now and every later sound, or lets sound play again; returns
    // whether sound is now off.
    bool toggle_mute();
    // Whether the machine has a sound device at all: asks it once, when no sound has yet.
    bool has_device();
    bool device_open() const { return device_ != 0; }
    // Closes the device, if open; called before SDL itself is shut down.
    void close();

  private:
    // Runs the call with standard error pointing nowhere, for a sound library that complains
    // there where the game says the same in one line (ALSA, asked for a sound card the machine
    // lacks, writes eight). Each system's own, in sdl_audio_<system>.cpp.
    static void without_standard_error(const std::function<void()>& call);
    bool open();
    void start(const std::vector<std::int16_t>& samples);
    void stop();

    Uint64 keep_open_milliseconds_;
    SDL_AudioDeviceID device_ = 0;
    bool failed_ = false;  // no device to be had: the game runs silently
    bool asked_ = false;
    bool playing_ = false;
    Uint64 quiet_since_ = 0;
    std::vector<std::int16_t> waiting_;  // a sound played while the device was closed
    bool muted_ = false;
};

}  // namespace fw
