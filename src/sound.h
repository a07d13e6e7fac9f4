// The chime that plays whenever the face close-up (re)starts.
#pragma once

#include "platform/framework/framework.h"

class Sound {
public:
    static constexpr const char* Chime = "T258 O5A8 O5G8 R4 O5A8 O5G8";
    static constexpr int Channel = 0;

    Sound() : melody(Chime) {}

    void play() const { fw::play(Channel, melody); }

    fw::Melody melody;
};
