/*
 * Keeps the messages for the player in one process-wide board, made on first use. Posting replaces
 * a message and starts its time, advance() counts the times down and empties what has run out, and
 * lines() gathers the text that is left. Changes raise a version number, so a reader can compare
 * numbers instead of texts.
 */
#include "platform/services/notice_board.h"

namespace fw {
namespace {

struct TimedLine {
    std::string text;
    double seconds_left = 0.0;
};

struct Board {
    std::string save_problem;
    TimedLine start_notice;
    TimedLine sign;
    std::vector<std::string> account;
    double account_left = 0.0;
    std::uint64_t version = 0;
};

Board& board() {
    static Board instance;
    return instance;
}

void post(TimedLine& line, const std::string& text, double seconds) {
    line.text = text;
    line.seconds_left = seconds;
    ++board().version;
}

// Empty text means nothing is posted and leaves the version alone. A sign of 2.0 seconds aged by
// 0.5 a call goes on the fourth call, with exactly 0 left.
void age(TimedLine& line, double seconds) {
    if (line.text.empty()) return;
    line.seconds_left -= seconds;
    if (line.seconds_left > 0.0) return;
    line.text.clear();
    ++board().version;
}

}  // namespace

void NoticeBoard::set_save_problem(const std::string& text) {
    Board& b = board();
    if (b.save_problem == text) return;
    b.save_problem = text;
    ++b.version;
}

void NoticeBoard::post_sign(const std::string& text, double seconds) {
    post(board().sign, text, seconds);
}

void NoticeBoard::post_start_notice(const std::string& text, double seconds) {
    post(board().start_notice, text, seconds);
}

void NoticeBoard::post_account(const std::vector<std::string>& lines, double seconds) {
    board().account = lines;
    board().account_left = seconds;
    ++board().version;
}

void NoticeBoard::drop_account() {
    if (board().account.empty()) return;
    board().account.clear();
    ++board().version;
}

void NoticeBoard::advance(double seconds) {
    age(board().start_notice, seconds);
    age(board().sign, seconds);
    // This runs on below zero while no account is posted; drop_account() then returns early, and
    // post_account() sets a new time.
    board().account_left -= seconds;
    if (board().account_left <= 0.0) drop_account();
}

std::vector<std::string> NoticeBoard::lines() {
    const Board& b = board();
    std::vector<std::string> out;
    for (const std::string* text : {&b.save_problem, &b.start_notice.text}) {
        if (!text->empty()) out.push_back(*text);
    }
    out.insert(out.end(), b.account.begin(), b.account.end());
    if (!b.sign.text.empty()) out.push_back(b.sign.text);
    return out;
}

std::uint64_t NoticeBoard::version() {
    return board().version;
}

void NoticeBoard::clear() {
    Board& b = board();
    b.save_problem.clear();
    b.start_notice = TimedLine{};
    b.sign = TimedLine{};
    b.account.clear();
    // Raised rather than set back to 0, so a reader holding an older number still sees a change.
    ++b.version;
}

}  // namespace fw
