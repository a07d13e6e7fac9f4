// Shared helpers for the framework tests: a clean framework per test and a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/framework/framework.h"
#include "platform/headless/headless_backend.h"
#include "temp_dir.h"

class FrameworkTest : public ::testing::Test {
  protected:
    void SetUp() override { fw::reset(); }
    void TearDown() override { fw::reset(); }

    // A fresh folder that is removed after the test.
    std::string scratch() {
        if (!scratch_) scratch_ = std::make_unique<TempDir>();
        return scratch_->path();
    }

    // The screen as rows of index digits '0'-'9' (and '.' for anything else), for small views.
    static std::string screen_rows(int x, int y, int w, int h) {
        std::string out;
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                const fw::Index v = fw::screen().get(i, j);
                out += v < 10 ? static_cast<char>('0' + v) : '.';
            }
            out += '\n';
        }
        return out;
    }

    // How many pixels are not index 0.
    static long drawn_count_of(const fw::Image& image) {
        const auto& p = image.pixels();
        return static_cast<long>(p.size()) - std::count(p.begin(), p.end(), 0);
    }
    static long drawn_count() { return drawn_count_of(fw::screen()); }

  private:
    std::unique_ptr<TempDir> scratch_;
};
