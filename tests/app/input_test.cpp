/*
 * Checks how window messages become the input globals that the game reads. The key-state cases
 * hand raw messages to WndProc themselves, while the pump tests create the window and let
 * PumpMessages dispatch. In a key's state, 1 means held and 2 means a release not yet reported;
 * IsKeyDown only looks, but KeyReleased also takes the 2 away. The expected values assume that the
 * globals are zero when a test starts.
 */
#include "app/input.h"
#include "platform/emulated/emulated_messages.h"
#include "platform/emulated/emulated_window.h"
#include "platform/headless.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

// The virtual-key code of a letter is its capital's ASCII code.
constexpr int KEY = 'W';

void Pump() {
    PumpMessages();
}

// One message sequence and what it must leave. In PressReleasePress the state goes 1, 2, 3: the
// second press keeps the unreported release, and KeyReleased then leaves 1.
struct KeyCase {
    const char* name;
    std::vector<UINT> messages; // WM_KEYDOWN / WM_KEYUP for KEY, in order
    unsigned char state;
    bool down;
    bool released;
    unsigned char stateAfterRelease;
};

class KeyStateTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyStateTest, FoldsMessagesIntoTheKeyState) {
    const KeyCase& c = GetParam();
    for (UINT message : c.messages) {
        HeadlessPostMessage(message, KEY, 0);
    }
    // The window exists only through WndProc here: dispatch goes nowhere without one, so
    // the messages are handed to WndProc the way DispatchMessageA would.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        WndProc(nullptr, msg.message, msg.wParam, msg.lParam);
    }
    EXPECT_EQ(KeyStates[KEY], c.state);
    EXPECT_EQ(IsKeyDown(KEY), c.down);
    // This call changes the state, so the raw state and IsKeyDown are checked before it and the
    // remainder after it.
    EXPECT_EQ(KeyReleased(KEY), c.released);
    EXPECT_EQ(KeyStates[KEY], c.stateAfterRelease);
    EXPECT_FALSE(KeyReleased(KEY)) << "a release is reported once";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyStateTest,
    ::testing::Values(
        KeyCase{"Untouched", {}, 0, false, false, 0},
        KeyCase{"PressAndRelease", {WM_KEYDOWN, WM_KEYUP}, 2, false, true, 0},
        KeyCase{"PressReleasePress", {WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN}, 3, true, true, 1},
        KeyCase{"AutoRepeat", {WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN}, 1, true, false, 1},
        KeyCase{"UpNeverPressed", {WM_KEYUP}, 2, false, true, 0},
        KeyCase{"SystemKeysNotTracked", {WM_SYSKEYDOWN, WM_SYSKEYUP}, 0, false, false, 0}),
    [](const auto& info) { return info.param.name; });

class PumpTest : public ::testing::Test {
protected:
    void SetUp() override { CreateGameWindow(); }
};

TEST_F(PumpTest, DrainsTheWholeQueueThroughWndProc) {
    HeadlessKeyDown('A');
    HeadlessKeyDown('D');
    HeadlessKeyUp('A');
    Pump();
    EXPECT_EQ(EmulatedPendingMessages(), 0u);
    EXPECT_EQ(KeyStates['A'], 2);
    EXPECT_EQ(KeyStates['D'], 1);
}

// Unlike a key's state, LeftButton holds one value at a time: a press over a pending click gives
// 1, not 3.
TEST_F(PumpTest, LeftButtonThroughOneAndTwoFrames) {
    HeadlessLeftDown();
    HeadlessLeftUp();
    Pump();
    EXPECT_EQ(LeftButton, 2) << "a click within one pump waits for the game";

    // Cleared by hand, so that the press and the release are now seen in separate pumps from a
    // clean start.
    LeftButton = 0;
    HeadlessLeftDown();
    Pump();
    EXPECT_EQ(LeftButton, 1);
    HeadlessLeftUp();
    Pump();
    EXPECT_EQ(LeftButton, 2);

    HeadlessLeftDown();
    Pump();
    EXPECT_EQ(LeftButton, 1) << "a new press loses the pending click";
}

TEST_F(PumpTest, MousePositionIsTwoUnsignedWords) {
    HeadlessMouseMove(123, 456);
    Pump();
    EXPECT_EQ(MouseX, 123);
    EXPECT_EQ(MouseY, 456);

    // A coordinate of -6 arrives as its 16-bit word.
    HeadlessPostMessage(WM_MOUSEMOVE, 0, static_cast<LPARAM>((0xFFFFu << 16) | 0xFFFAu));
    Pump();
    // The low word 0xFFFA is 65530 and the high word 0xFFFF is 65535; sign-extended they would be
    // -6 and -1.
    EXPECT_EQ(MouseX, 65530);
    EXPECT_EQ(MouseY, 65535);

    HeadlessLeftDown();
    Pump();
    EXPECT_EQ(MouseX, 65530) << "button messages do not move the mouse";
}

TEST_F(PumpTest, KeyCodesOutsideTheTableAreIgnored) {
    HeadlessKeyDown(0x1234);
    HeadlessKeyUp(0x100);
    Pump();
    // The whole table is searched because a code cut to its low byte would land inside it: 0x1234
    // at 0x34, 0x100 at 0.
    for (int key = 0; key < 256; ++key) {
        EXPECT_EQ(KeyStates[key], 0) << key;
    }
    // The nearest codes outside the table, one at each end.
    EXPECT_FALSE(IsKeyDown(-1));
    EXPECT_FALSE(KeyReleased(256));
}

TEST_F(PumpTest, CloseGivesDestroyAndQuitRequested) {
    EXPECT_EQ(QuitRequested, 0);
    HeadlessCloseWindow();
    Pump();
    EXPECT_EQ(QuitRequested, 1);
    EXPECT_TRUE(EmulatedWindowDestroyed());
}

TEST_F(PumpTest, CreationClearsTheKeyStates) {
    KeyStates['S'] = 3;
    CreateWindowExA(0, "Tevrolin", "Tevrolin", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                    nullptr);
    EXPECT_EQ(KeyStates['S'], 0);
}

} // namespace
