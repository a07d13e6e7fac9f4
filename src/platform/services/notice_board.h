// What the player must be told whatever the scene shows: the state of the save, and short
// signs such as "Picture saved". Anything may post here (the save, a backend); the frame loop
// reads it and draws it over the picture, and the page shows it beside the game. Process-wide,
// like the one window it is shown in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

class NoticeBoard {
  public:
    static constexpr double SignSeconds = 2.0;
    // Long enough to read a sentence with a file name in it.
    static constexpr double StartNoticeSeconds = 8.0;

    // Shown until replaced or cleared: why the save does not work. Empty clears it.
    static void set_save_problem(const std::string& text);
    // Shown for the given time, then dropped; a newer sign replaces an older one.
    static void post_sign(const std::string& text, double seconds = SignSeconds);
    // Shown for the given time, beside the sign (the start's word about the stored cat).
    static void post_start_notice(const std::string& text, double seconds = StartNoticeSeconds);

    // Shown for the given time, above the sign, until dropped: a few lines that tell what
    // happened while the game was closed.
    static void post_account(const std::vector<std::string>& lines, double seconds);
    static void drop_account();

    // Lets the time of one frame pass for the timed lines.
    static void advance(double seconds);
    // The lines to show now, most lasting first; empty when there is nothing to say.
    static std::vector<std::string> lines();
    // Changes whenever lines() may give something else.
    static std::uint64_t version();

    // Forgets everything; tests call it between cases.
    static void clear();
};

}  // namespace fw
