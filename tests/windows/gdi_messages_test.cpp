// The message calls of tevrolin.exe's window side on the system's own queue: the look the
// game takes at a message before GetMessage takes it at once and keeps it, and the calls
// after it must still see the queue as the system would, in order, with nothing lost.
#include "platform/windows/gdi_system.h"

#include <gtest/gtest.h>
#include <vector>
#include <windows.h>

namespace {

constexpr UINT FIRST = WM_APP + 1;
constexpr UINT SECOND = WM_APP + 2;

void Post(std::vector<UINT> messages) {
    for (UINT message : messages) {
        ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), message, message, 0));
    }
}

// The message a look without removing shows; 0 when the queue shows none.
UINT Look() {
    MSG msg{};
    return GdiPeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) ? msg.message : 0;
}

UINT Take() {
    MSG msg{};
    EXPECT_EQ(GdiGetMessage(&msg, nullptr, 0, 0), 1);
    return msg.message;
}

class GdiMessages : public testing::Test {
protected:
    // Empties the queue of this thread, the held message included.
    void TearDown() override {
        MSG msg{};
        while (GdiPeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
};

TEST_F(GdiMessages, ALookKeepsTheMessageForTheCallsThatFollowInOrder) {
    Post({FIRST, SECOND});
    EXPECT_EQ(Look(), FIRST);
    EXPECT_EQ(Look(), FIRST) << "a second look shows the same message";
    EXPECT_EQ(Take(), FIRST);
    EXPECT_EQ(Look(), SECOND);
    MSG msg{};
    ASSERT_TRUE(GdiPeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, SECOND) << "a removing peek takes the held message";
    EXPECT_EQ(msg.wParam, SECOND);
    EXPECT_EQ(Look(), 0u) << "the queue is empty";
}

TEST_F(GdiMessages, ACallOfOtherKindsPassesOverTheHeldMessage) {
    Post({FIRST, SECOND});
    EXPECT_EQ(Look(), FIRST);
    MSG msg{};
    ASSERT_TRUE(GdiPeekMessage(&msg, nullptr, SECOND, SECOND, PM_REMOVE));
    EXPECT_EQ(msg.message, SECOND);
    EXPECT_EQ(GdiGetMessage(&msg, nullptr, FIRST, FIRST), 1);
    EXPECT_EQ(msg.message, FIRST) << "the held message is still there for a call that wants it";
    EXPECT_EQ(Look(), 0u);
}

TEST_F(GdiMessages, TheQuitMessageLookedAtStillEndsGetMessage) {
    Post({FIRST});
    PostQuitMessage(3);
    EXPECT_EQ(Take(), FIRST);
    EXPECT_EQ(Look(), UINT{WM_QUIT});
    MSG msg{};
    EXPECT_EQ(GdiGetMessage(&msg, nullptr, 0, 0), 0) << "GetMessage says the quit message came";
    EXPECT_EQ(msg.message, UINT{WM_QUIT});
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(Look(), 0u) << "the quit message is taken once";
}

} // namespace
