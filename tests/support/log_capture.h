// Collects the game's log lines while alive, in place of standard output.
#pragma once

#include <string>
#include <vector>

#include "platform/services/log.h"

class LogCapture {
  public:
    LogCapture() {
        replaced_ = fw::set_log_receiver([this](const std::string& text) { add(text); });
    }
    ~LogCapture() { fw::set_log_receiver(std::move(replaced_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // One entry per line, as standard output would have shown them.
    const std::vector<std::string>& lines() const { return lines_; }
    // The lines so far, each ended by a line feed.
    std::string text() const {
        std::string out;
        for (const std::string& line : lines_) out += line + "\n";
        return out;
    }
    // The text so far; the capture then starts afresh.
    std::string take() {
        std::string out = text();
        clear();
        return out;
    }
    void clear() { lines_.clear(); }
    int count_starting(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : lines_) n += line.rfind(prefix, 0) == 0;
        return n;
    }

  private:
    void add(const std::string& text) {
        std::string::size_type start = 0;
        for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
            lines_.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        lines_.push_back(text.substr(start));
    }

    std::vector<std::string> lines_;
    fw::LogReceiver replaced_;
};
