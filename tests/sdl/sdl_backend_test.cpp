/*
 * Runs the SDL backend on dummy drivers and feeds it made-up keys, window events, file drops and a
 * virtual gamepad. Most tests hand a step function to the fixture, which calls it once per frame
 * with a frame number. What a step pushes is read between frames, so its effect is checked in the
 * following frame. Key mapping and the embedded icons are tested without a backend, and the audio
 * device's lifetime on an audio object of its own.
 */
#include "platform/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../support/framework_fixture.h"
#include "../support/log_capture.h"
#include "platform/framework/png_reader.h"
#include "platform/sdl/window_icon.h"
#include "platform/services/notice_board.h"

namespace fw {

// GoogleTest finds this through the namespace of its argument, so it has to stay in fw. The names
// are indexed by the enum's value: they must keep the enum's order, and a command without an entry
// would read past the array.
void PrintTo(WindowCommand command, std::ostream* os) {
    const char* const names[] = {"None", "ToggleFullscreen", "ToggleMute", "Screenshot"};
    *os << "WindowCommand." << names[static_cast<int>(command)];
}

}  // namespace fw

namespace {

using fw::Button;
using fw::WindowCommand;

// Builds a key event without a keyboard. State follows from type, so a release only needs
// SDL_KEYUP as the last argument.
SDL_KeyboardEvent key_event(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false,
                            Uint32 type = SDL_KEYDOWN) {
    SDL_KeyboardEvent key{};
    key.type = type;
    key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    key.repeat = repeat;
    key.keysym.sym = sym;
    key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    key.keysym.mod = mod;
    return key;
}

struct CommandCase {
    const char* name;
    SDL_KeyboardEvent key;
    WindowCommand command;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name << " asks for ";
    // The unqualified call reaches the overload in fw through the type of its first argument.
    PrintTo(c.command, os);
}

class WindowCommandCases : public testing::TestWithParam<CommandCase> {};

TEST_P(WindowCommandCases, WindowKeysAreNoGameKeys) {
    EXPECT_EQ(fw::window_command(GetParam().key), GetParam().command);
}

// Either Alt key with either Enter key toggles fullscreen, while Enter alone does nothing. Shift
// leaves M a mute key, but Ctrl and Super take it away. Repeats and releases must give None, or a
// held F11 would keep switching back and forth and one tap would count twice.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowCommandCases,
    testing::Values(
        CommandCase{"F11", key_event(SDLK_F11), WindowCommand::ToggleFullscreen},
        CommandCase{"AltEnter", key_event(SDLK_RETURN, KMOD_LALT), WindowCommand::ToggleFullscreen},
        CommandCase{"AltGrEnter", key_event(SDLK_RETURN, KMOD_RALT),
                    WindowCommand::ToggleFullscreen},
        CommandCase{"AltKeypadEnter", key_event(SDLK_KP_ENTER, KMOD_LALT),
                    WindowCommand::ToggleFullscreen},
        CommandCase{"PlainEnter", key_event(SDLK_RETURN), WindowCommand::None},
        CommandCase{"M", key_event(SDLK_m), WindowCommand::ToggleMute},
        CommandCase{"ShiftM", key_event(SDLK_m, KMOD_LSHIFT), WindowCommand::ToggleMute},
        CommandCase{"CtrlM", key_event(SDLK_m, KMOD_LCTRL), WindowCommand::None},
        CommandCase{"SuperM", key_event(SDLK_m, KMOD_LGUI), WindowCommand::None},
        CommandCase{"F12", key_event(SDLK_F12), WindowCommand::Screenshot},
        CommandCase{"HeldF11Repeats", key_event(SDLK_F11, KMOD_NONE, true), WindowCommand::None},
        CommandCase{"HeldMRepeats", key_event(SDLK_m, KMOD_NONE, true), WindowCommand::None},
        CommandCase{"ReleaseOfF12", key_event(SDLK_F12, KMOD_NONE, false, SDL_KEYUP),
                    WindowCommand::None},
        // The game's own keys.
        CommandCase{"Space", key_event(SDLK_SPACE), WindowCommand::None},
        CommandCase{"A", key_event(SDLK_a), WindowCommand::None},
        CommandCase{"B", key_event(SDLK_b), WindowCommand::None},
        CommandCase{"Left", key_event(SDLK_LEFT), WindowCommand::None},
        CommandCase{"Right", key_event(SDLK_RIGHT), WindowCommand::None}),
    [](const testing::TestParamInfo<CommandCase>& param_info) { return param_info.param.name; });

TEST(WindowIcon, TheProgramCarriesTheIconFilesByteForByte) {
    struct Case {
        const char* file;
        const unsigned char* bytes;
        std::size_t size;
    };
    for (const Case& c : {Case{"icons/purrholm-32.png", purrholm_window_icon_32_png,
                               purrholm_window_icon_32_png_size},
                          Case{"icons/purrholm-64.png", purrholm_window_icon_64_png,
                               purrholm_window_icon_64_png_size}}) {
        std::ifstream in(c.file, std::ios::binary);
        // The path is relative, so the test has to run from the folder that holds icons.
        ASSERT_TRUE(in) << c.file;
        const std::string file((std::istreambuf_iterator<char>(in)), {});
        // The length is passed explicitly because PNG data contains zero bytes, at which a plain C
        // string would end.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.bytes), c.size), file) << c.file;
    }
}

// A real SdlBackend on SDL's dummy video and audio drivers.
class SdlBackendTest : public FrameworkTest {
  protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // SDL reads the driver names when a subsystem starts, so they must be set before the
        // backend is opened. The 1 overwrites a value already in the environment.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The dummy window never has the focus, and SDL ignores gamepads without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        backend_.open(fw::Config{320, 240, "Fernwhistle", 30, 2, "", ""});
    }
    void TearDown() override {
        // The backend is a member and outlives TearDown, so the pad is detached while the backend
        // still exists. An index of -1 means there is no pad to detach.
        if (pad_index_ >= 0) SDL_JoystickDetachVirtual(pad_index_);
        FrameworkTest::TearDown();
    }

    // Runs frames, calling step(n) in frame n (from 1) until it returns false.
    void run(const std::function<bool(int)>& step) {
        // The frame that returns false still runs to its end: a step returning n < 3 is called for
        // frames 1, 2 and 3.
        int n = 0;
        backend_.loop([&] {
            if (!step(++n)) backend_.request_quit();
        });
    }

    void push_key(SDL_Keycode sym) {
        SDL_Event event{};
        // The key event shares its type field with the SDL_Event union, so this assignment sets
        // the event's type as well. SDL copies a pushed event, which lets the same variable carry
        // the release.
        event.key = key_event(sym);
        SDL_PushEvent(&event);
        event.key = key_event(sym, KMOD_NONE, false, SDL_KEYUP);
        SDL_PushEvent(&event);
    }

    void push_window_event(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        SDL_PushEvent(&event);
    }

    // A gamepad plugged in, whether or not the game has started looking for gamepads yet.
    SDL_Joystick* plug_in_gamepad() {
        pad_index_ =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        // ASSERT macros need a function returning void, so failures are only noted here and each
        // caller checks the pointer again before using it. The caller also has to close the
        // joystick.
        EXPECT_GE(pad_index_, 0) << SDL_GetError();
        SDL_Joystick* pad = SDL_JoystickOpen(pad_index_);
        EXPECT_NE(pad, nullptr) << SDL_GetError();
        return pad;
    }

    fw::SdlBackend backend_;
    // Index of the attached virtual pad, or -1. A test that detaches the pad itself must set it
    // back to -1.
    int pad_index_ = -1;
};

TEST_F(SdlBackendTest, LeftStickBeyondHalfALeanIsTheDpad) {
    SDL_Joystick* pad = plug_in_gamepad();
    ASSERT_NE(pad, nullptr);
    struct Case {
        Sint16 raw;
        bool left, right;
    };
    // The lean counts from 16384 on, half of 32768, in both directions; 16383 is still the centre.
    // The final 0 checks that a full lean to the right is let go again.
    const std::vector<Case> cases = {
        {0, false, false},     {-16383, false, false}, {-16384, true, false}, {-32768, true, false},
        {16383, false, false}, {16384, false, true},   {32767, false, true},  {0, false, false}};
    std::size_t next = 0;
    run([&](int n) {
        // Frame 1 sees the plugged pad arrive; each later frame checks the lean set before it.
        if (n > 1) {
            const Case& c = cases[next++];
            EXPECT_EQ(backend_.held(Button::PadLeft), c.left) << "raw " << c.raw;
            EXPECT_EQ(backend_.held(Button::PadRight), c.right) << "raw " << c.raw;
        }
        // Eight cases take nine frames: frame 1 only sets the first lean, and frame 9 checks the
        // last one and stops.
        if (next == cases.size()) return false;
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, cases[next].raw);
        return true;
    });
    // Catches a loop that ended early and left cases unchecked.
    EXPECT_EQ(next, cases.size());
    SDL_JoystickClose(pad);
}

// Gamepads are looked for only once the first frame is shown, so that the search costs the start
// nothing; a pad plugged in before the start plays from the second frame.
TEST_F(SdlBackendTest, APadPluggedInAtStartPlaysFromTheSecondFrame) {
    SDL_Joystick* pad = plug_in_gamepad();
    ASSERT_NE(pad, nullptr);
    std::vector<bool> held;
    // Starts as true so that a loop that never reached frame 1 fails the test.
    bool searched_in_first_frame = true;
    run([&](int n) {
        // The button is read before this frame's press, so frame 1 records false and the press
        // shows from frame 2.
        held.push_back(backend_.held(Button::PadA));
        if (n == 1) {
            searched_in_first_frame = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
            SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
        }
        return n < 3;
    });
    EXPECT_FALSE(searched_in_first_frame);
    EXPECT_EQ(held, (std::vector<bool>{false, true, true}));
    SDL_JoystickClose(pad);
}

TEST_F(SdlBackendTest, UnpluggingTheGamepadReleasesItsButtons) {
    SDL_Joystick* pad = plug_in_gamepad();
    ASSERT_NE(pad, nullptr);
    std::vector<bool> held;
    run([&](int n) {
        // Frame 3 reads the button before the pad is pulled out, so only frame 4 can see it let
        // go. No release is ever sent for it.
        held.push_back(backend_.held(Button::PadA));
        if (n == 1) SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
        if (n == 3) {
            SDL_JoystickClose(pad);
            SDL_JoystickDetachVirtual(pad_index_);
            // Keeps TearDown from detaching the same index a second time.
            pad_index_ = -1;
        }
        return n < 4;
    });
    EXPECT_EQ(held, (std::vector<bool>{false, true, true, false}));
}

TEST_F(SdlBackendTest, MuteLastsAndAMutedSoundOpensNoDevice) {
    const std::vector<std::int16_t> chime(2205, 1000);
    LogCapture logged;
    run([&](int n) {
        // Each M takes effect one frame later: off in frame 2, on in frame 3, off again in frame
        // 5. The chime of frame 2 is therefore muted and that of frame 3 is heard.
        if (n == 1) push_key(SDLK_m);
        if (n == 2) {
            backend_.play(0, chime, fw::Melody::SampleRate);
            push_key(SDLK_m);
        }
        if (n == 3) {
            EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a muted chime started the audio";
            backend_.play(0, chime, fw::Melody::SampleRate);
        }
        if (n == 4) {
            EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "sound on, but no audio";
            // SDL2 numbers devices opened with SDL_OpenAudioDevice from 2, as 1 is kept for the
            // older SDL_OpenAudio. Number 2 is thus the first device the backend opens.
            EXPECT_EQ(SDL_GetAudioDeviceStatus(2), SDL_AUDIO_PLAYING);
            push_key(SDLK_m);  // mutes what plays, too
        }
        if (n == 5) {
            EXPECT_NE(SDL_GetAudioDeviceStatus(2), SDL_AUDIO_PLAYING);
        }
        return n < 5;
    });
    EXPECT_EQ(logged.take(), "Sound off\nSound on\nSound off\n");
}

TEST_F(SdlBackendTest, TheDeviceStaysOpenUntilTheSoundHasPlayedAndAWhileAfter) {
    const Uint64 keep_open = 300;
    fw::SdlAudio audio(keep_open);
    const std::vector<std::int16_t> sound(fw::Melody::SampleRate / 5, 1000);  // 0.2 s
    const Uint64 start = SDL_GetTicks64();
    audio.play(sound, fw::Melody::SampleRate);
    // Playing must leave the device closed; the opening is left to settle(), which also closes it
    // later. Nothing happens to the device unless settle() keeps being called, hence the polling
    // below.
    EXPECT_FALSE(audio.device_open()) << "opened inside the frame that played";
    audio.settle();
    EXPECT_TRUE(audio.device_open());
    // Stays 0 if the device never closes within the 3 seconds, which then fails the lower limit
    // below.
    Uint64 closed_at = 0;
    while (SDL_GetTicks64() - start < 3000) {
        audio.settle();
        if (!audio.device_open()) {
            closed_at = SDL_GetTicks64() - start;
            break;
        }
        SDL_Delay(10);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "closed, but SDL's audio still runs";
    // The sound and its trailing silence take 0.29 s; then the device waits keep_open.
    EXPECT_GE(closed_at, 290 + keep_open);
    EXPECT_LT(closed_at, 2500u);
    audio.play(sound, fw::Melody::SampleRate);  // the next sound opens it again
    audio.settle();
    EXPECT_TRUE(audio.device_open());
}

TEST_F(SdlBackendTest, F12SavesTheShownPictureAtFourTimesItsSize) {
#ifdef _WIN32
    GTEST_SKIP() << "the pictures folder is the shell's known folder on Windows, which a test "
                    "cannot point into its scratch folder through HOME";
#else
    const std::string home = scratch() + "/home";
    setenv("HOME", home.c_str(), 1);
    // The desktop's settings file is looked up in XDG_CONFIG_HOME first and in .config under HOME
    // otherwise. Unsetting it keeps the settings of whoever runs the test from redirecting the
    // pictures.
    unsetenv("XDG_CONFIG_HOME");
    std::vector<std::uint32_t> frame(320 * 240);
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = (i % 7) * 0x102030u;
    LogCapture logged;
    run([&](int n) {
        // This F12 is read before frame 2 presents a picture, so it must be refused. The one
        // pushed in frame 2 finds a picture, which gives the log one line of each kind in this
        // order.
        if (n == 1) push_key(SDLK_F12);  // nothing shown yet
        if (n == 2) {
            backend_.present(frame.data(), 320, 240);
            push_key(SDLK_F12);
        }
        return n < 3;
    });
    const std::string out = logged.take();
    const std::string folder = home + "/Pictures/Purrholm/";
    ASSERT_EQ(out.rfind("Screenshot not saved: ", 0), 0u) << out;
    const std::string saved = "\nScreenshot saved: " + folder + "Fernwhistle ";
    ASSERT_NE(out.find(saved), std::string::npos) << out;
    // The text before the path, newline included, is 19 characters long; the twentieth one taken
    // off is the newline at the end.
    const std::string path = out.substr(out.find(saved) + 19, out.size() - out.find(saved) - 20);
    const fw::RgbaPicture picture = fw::read_png_rgba(path);
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 960);
    // At four times the size, source pixel (5, 10) covers columns 20 to 23 and rows 40 to 43. The
    // pixel read is (22, 43), inside that block and off its corner. Source index 3205 gives 3205 %
    // 7 = 6, a colour none of its four direct neighbours has.
    EXPECT_EQ(fw::rgba_to_rgb(picture.pixels[(4 * 10 + 3) * 1280 + 4 * 5 + 2]),
              frame[10 * 320 + 5]);
#endif
}

// The sign names the folder as the desktop names it, and a folder name in any script comes
// through whole, in the sign as in the reason a picture was not saved.
TEST_F(SdlBackendTest, F12SignsNameTheFolderWithEveryCharacter) {
#ifdef _WIN32
    GTEST_SKIP() << "the pictures folder is the shell's known folder on Windows";
#else
    // The name mixes an accented letter with Japanese characters. Paths go through u8path because
    // they are UTF-8, whatever the locale is.
    const std::string home = scratch() + "/jo\u00e9\u65e5\u672c";
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::create_directories(std::filesystem::u8path(home + "/.config"));
    std::ofstream(std::filesystem::u8path(home + "/.config/user-dirs.dirs"))
        << "XDG_PICTURES_DIR=\"$HOME/Images de jo\u00e9\u65e5\u672c\"\n";
    const std::string pictures = home + "/Images de jo\u00e9\u65e5\u672c";
    std::vector<std::uint32_t> frame(320 * 240, 0x102030u);
    std::vector<std::string> signs;
    run([&](int n) {
        if (n == 1) backend_.present(frame.data(), 320, 240);
        if (n == 1 || n == 3) push_key(SDLK_F12);
        // The pictures asked for in frames 1 and 3 have put up their signs by frames 2 and 4. The
        // latest sign is the last line on the board.
        if (n == 2 || n == 4) signs.push_back(fw::NoticeBoard::lines().back());
        if (n == 2) {
            // A plain file now takes the place of the pictures folder, so the second save cannot
            // make its folder and must fail.
            std::filesystem::remove_all(std::filesystem::u8path(pictures));
            std::ofstream(std::filesystem::u8path(pictures)) << "a file";
        }
        return n < 4;
    });
    ASSERT_EQ(signs.size(), 2u);
    // The sign leaves out the home folder, while the reason for a failure below has to contain the
    // full path.
    EXPECT_EQ(signs[0], "Picture saved in Images de jo\u00e9\u65e5\u672c/Purrholm");
    EXPECT_EQ(signs[1].rfind("Picture not saved: ", 0), 0u) << signs[1];
    EXPECT_NE(signs[1].find(pictures), std::string::npos) << signs[1];
#endif
}

TEST_F(SdlBackendTest, MSaysSoWhenThereIsNoSoundDevice) {
    // SetUp has already opened the backend, but audio starts only when it is needed, so this name
    // still replaces the dummy driver.
    SDL_setenv("SDL_AUDIODRIVER", "no such driver", 1);
    LogCapture logged;
    run([&](int n) {
        if (n < 3) push_key(SDLK_m);
        return n < 3;
    });
    // The failed start is logged once, then each of the two presses gets its own line. The notice
    // board shows the message just once all the same.
    EXPECT_EQ(logged.take(),
              "No sound device: running silently\nNo sound device\nNo sound device\n");
    EXPECT_EQ(fw::NoticeBoard::lines(), std::vector<std::string>{"No sound device"});
}

// The first picture is not kept waiting for the display's news of the window just shown.
TEST_F(SdlBackendTest, TheFirstFrameComesBeforeAnyEventIsRead) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    int frames = 0;
    run([&](int n) {
        frames = n;
        return n < 5;
    });
    // No frame at all would mean the waiting quit was read first; five would mean it was ignored.
    EXPECT_EQ(frames, 1);
}

TEST_F(SdlBackendTest, NothingIsDrawnWhileMinimisedOrHiddenAndAllOnReturn) {
    struct Step {
        Uint8 event;
        bool visible;
    };
    const std::vector<Step> steps = {
        {SDL_WINDOWEVENT_MINIMIZED, false}, {SDL_WINDOWEVENT_RESTORED, true},
        {SDL_WINDOWEVENT_HIDDEN, false},    {SDL_WINDOWEVENT_SHOWN, true},
        {SDL_WINDOWEVENT_HIDDEN, false},    {SDL_WINDOWEVENT_EXPOSED, true}};
    // The first frame comes before any event is read; the second reads the window's own first
    // events. From then on frame n sees the event pushed in frame n - 1.
    run([&](int n) {
        const int step_count = static_cast<int>(steps.size());
        if (n > 2) {
            const Step& step = steps[n - 3];
            // The cast prints the event as a number; a Uint8 would come out as a character.
            EXPECT_EQ(backend_.picture_visible(), step.visible) << int(step.event);
            EXPECT_EQ(backend_.needs_full_present(), step.visible) << int(step.event);
        }
        // With six steps, frame 7 pushes the last event and frame 8 checks it and ends the loop.
        if (n > step_count + 1) return false;
        // Asking here and dropping the answer leaves the next frame's check to the event pushed
        // below, not to a request still open from before.
        backend_.needs_full_present();
        // Frame 2 pushes steps[0], which frame 3 reads back as steps[3 - 3].
        if (n > 1) push_window_event(steps[n - 2].event);
        return true;
    });
}

TEST_F(SdlBackendTest, F11AndAltEnterToggleDesktopFullscreen) {
    std::vector<bool> fullscreen;
    run([&](int n) {
        // Recorded before any key is pushed: F11 from frame 1 shows in frames 2 and 3, and
        // Alt+Enter from frame 3 is back to a window in frame 4.
        fullscreen.push_back(backend_.fullscreen());
        if (n == 1) push_key(SDLK_F11);
        if (n == 3) {
            SDL_Event event{};
            event.key = key_event(SDLK_RETURN, KMOD_LALT);
            SDL_PushEvent(&event);
        }
        return n < 4;
    });
    EXPECT_EQ(fullscreen, (std::vector<bool>{false, true, true, false}));
}

}  // namespace

namespace {

void push_drop(const char* path) {
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    // In SDL2 whoever receives a drop event frees its path with SDL_free, so the event needs a
    // copy of its own from SDL's allocator.
    event.drop.file = SDL_strdup(path);
    SDL_PushEvent(&event);
}

// SDL2 hands out window ids from 1 upwards and returns null for an id without a window. Probing
// sees ids 1 to 255 only, plenty for the few windows a test run opens.
int open_windows() {
    int count = 0;
    for (Uint32 id = 1; id < 256; ++id) count += SDL_GetWindowFromID(id) != nullptr;
    return count;
}

// A refused file leaves the game running; a taken one ends this loop before another frame,
// the first of several dropped together; the next loop runs in the same window.
TEST_F(SdlBackendTest, ADroppedFileTheHandlerTakesEndsTheLoopAndTheWindowStays) {
    std::vector<std::string> offered;
    backend_.on_file_dropped([&](const std::string& path) {
        offered.push_back(path);
        // True means the file is taken and ends the loop; false refuses it and the game goes on.
        return path != "/saves/refused.json";
    });
    int frames = 0;
    backend_.loop([&] {
        ++frames;
        if (frames == 1) push_drop("/saves/refused.json");
        if (frames == 2) {
            push_drop("/saves/taken.json");
            push_drop("/saves/after.json");
        }
        // Ends the test with a failed count, not a hang, if the taken file does not stop the loop.
        if (frames == 10) backend_.request_quit();
    });
    EXPECT_EQ(frames, 2);
    // The third file must be missing here: once one is taken, the rest of the same drop is not
    // offered.
    EXPECT_EQ(offered, (std::vector<std::string>{"/saves/refused.json", "/saves/taken.json"}));
    const int windows = open_windows();
    EXPECT_GE(windows, 1);
    // Opening again with the same settings must reuse the window, so the count before and after
    // has to match.
    backend_.open(fw::Config{320, 240, "Fernwhistle", 30, 2, "", ""});
    EXPECT_EQ(open_windows(), windows);
    frames = 0;
    run([&](int n) {
        frames = n;
        return n < 3;
    });
    // Three frames show that the end of the first loop does not carry over into the second.
    EXPECT_EQ(frames, 3);
}

}  // namespace
