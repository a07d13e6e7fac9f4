// The game gives its process the shell identity that its Start-menu shortcut carries, before
// its window opens: a window takes the identity the process has when it opens, so a later
// call would leave the running game apart from its pinned shortcut on the taskbar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game.h"
#include "platform/services/shell_identity.h"
#include "support/headless_game.h"
#include "support/temp_dir.h"

namespace shell_identity_test {

// Notes each window it opens in the same list as the identity calls, so that their order shows.
class WindowRecordingBackend : public fw::HeadlessBackend {
  public:
    WindowRecordingBackend(std::vector<std::wstring>& events, const std::string& data_root)
        : HeadlessBackend(1, data_root), events_(events) {}
    void open(const fw::Config& cfg) override {
        events_.push_back(L"window");
        HeadlessBackend::open(cfg);
    }

  private:
    std::vector<std::wstring>& events_;
};

class ShellIdentityTest : public ::testing::Test {
  protected:
    TempDir dir;
    std::vector<std::wstring> events;

    void SetUp() override {
        fw::reset();
        game_test::reset_game_statics();
        fw::set_backend(std::make_unique<WindowRecordingBackend>(events, dir.path()));
        fw::set_shell_identity_call([this](const wchar_t* id) { events.push_back(id); });
    }
    void TearDown() override {
        fw::set_shell_identity_call({});
        game_test::reset_game_statics();
        fw::reset();
    }
};

TEST_F(ShellIdentityTest, GameStartGivesTheAppIdOnceBeforeTheWindowOpens) {
    ASSERT_EQ(run_game(), 0);
    EXPECT_EQ(events, (std::vector<std::wstring>{L"tovrane.Purrholm.001", L"window"}));
    EXPECT_EQ(std::wstring(App::AppID), L"tovrane.Purrholm.001");
}

}  // namespace shell_identity_test
