// The window rules the game's WndProc and pump rely on, and those around them, as one table:
// WM_CREATE, the pump's dispatch to the message's window, input that comes before the window,
// WM_CLOSE becoming WM_DESTROY, and ShowCursor's count. It uses only platform/win32.h and the
// harness, so that it runs on every backend on the emulated core and on a system's own
// window calls, where it prints what the system answers otherwise.
#include "tests/platform/window_harness.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Call {
    HWND window;
    UINT message;
    WPARAM wParam;
};

std::vector<Call> Calls;
std::vector<Call> Pumped;

// The game's procedure in small: it records, and leaves the rest to DefWindowProcA.
LRESULT CALLBACK Recording(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Calls.push_back({window, message, wParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND Create() {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Recording;
    windowClass.hInstance = WindowHarnessInstance();
    windowClass.lpszClassName = "WindowTable";
    RegisterClassExA(&windowClass);
    return CreateWindowExA(0, "WindowTable", "WindowTable", WS_POPUP, 0, 0, 640, 480, nullptr,
                           nullptr, WindowHarnessInstance(), nullptr);
}

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        Pumped.push_back({msg.hwnd, msg.message, msg.wParam});
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

int Received(HWND window, UINT message, WPARAM wParam = 0) {
    int count = 0;
    for (const Call& c : Calls) {
        count += c.window == window && c.message == message &&
                 (message != WM_KEYDOWN || c.wParam == wParam);
    }
    return count;
}

// Each case returns whether its rule held; `what` says what was seen when it did not.
using Rule = bool (*)(HWND& game, std::string& what);

bool CreateSendsCreate(HWND& game, std::string& what) {
    game = Create();
    what = game == nullptr ? "no window"
                           : "WM_CREATE count " + std::to_string(Received(game, WM_CREATE));
    return game != nullptr && Received(game, WM_CREATE) == 1 && Calls.front().message != WM_DESTROY;
}

bool InputReachesTheWindow(HWND& game, std::string& what) {
    game = Create();
    WindowHarnessPostInput(game, WM_KEYDOWN, 'D');
    Pump();
    what = "the key reached the procedure " + std::to_string(Received(game, WM_KEYDOWN, 'D')) +
           " times";
    return Received(game, WM_KEYDOWN, 'D') == 1;
}

bool InputBeforeTheWindowReachesIt(HWND& game, std::string& what) {
    WindowHarnessPostInput(nullptr, WM_KEYDOWN, 'D');
    game = Create();
    Pump();
    what = "a key posted before CreateWindowExA reached the window " +
           std::to_string(Received(game, WM_KEYDOWN, 'D')) + " times";
    return Received(game, WM_KEYDOWN, 'D') == 1;
}

bool MessageForAnotherWindowMissesIt(HWND& game, std::string& what) {
    game = Create();
    HWND other = WindowHarnessOtherWindow();
    WindowHarnessPostTo(other, WM_KEYDOWN, 'D');
    Pump();
    bool pumped = false;
    for (const Call& c : Pumped) {
        pumped = pumped || (c.window == other && c.message == WM_KEYDOWN);
    }
    what = std::string(pumped ? "pumped" : "not pumped") + ", reached the game window " +
           std::to_string(Received(game, WM_KEYDOWN, 'D')) + " times";
    return pumped && Received(game, WM_KEYDOWN, 'D') == 0;
}

bool MessageForNoWindowMissesIt(HWND& game, std::string& what) {
    game = Create();
    WindowHarnessPostTo(nullptr, WM_KEYDOWN, 'D');
    Pump();
    what = "reached the game window " + std::to_string(Received(game, WM_KEYDOWN, 'D')) + " times";
    return Received(game, WM_KEYDOWN, 'D') == 0;
}

bool CloseDestroysOnce(HWND& game, std::string& what) {
    game = Create();
    DefWindowProcA(game, WM_CLOSE, 0, 0);
    DefWindowProcA(game, WM_CLOSE, 0, 0);
    what = "WM_DESTROY " + std::to_string(Received(game, WM_DESTROY)) + " times";
    return Received(game, WM_DESTROY) == 1;
}

bool CloseFromTheDesktopDestroys(HWND& game, std::string& what) {
    game = Create();
    WindowHarnessPostInput(game, WM_CLOSE, 0);
    Pump();
    what = "WM_CLOSE " + std::to_string(Received(game, WM_CLOSE)) + " times, WM_DESTROY " +
           std::to_string(Received(game, WM_DESTROY)) + " times";
    return Received(game, WM_CLOSE) == 1 && Received(game, WM_DESTROY) == 1;
}

bool CloseOfAnotherWindowLeavesIt(HWND& game, std::string& what) {
    game = Create();
    DefWindowProcA(WindowHarnessOtherWindow(), WM_CLOSE, 0, 0);
    what = "WM_DESTROY to the game window " + std::to_string(Received(game, WM_DESTROY)) + " times";
    return Received(game, WM_DESTROY) == 0;
}

// Each hide lowers the count by one and each show raises it; the answer is the new count.
bool ShowCursorCounts(HWND& game, std::string& what) {
    game = Create();
    int start = ShowCursor(FALSE) + 1;
    int answers[] = {ShowCursor(FALSE), ShowCursor(TRUE), ShowCursor(TRUE), ShowCursor(TRUE)};
    ShowCursor(FALSE);
    ShowCursor(FALSE);
    bool restored = ShowCursor(TRUE) == start;
    int expected[] = {start - 2, start - 1, start, start + 1};
    what = "answers " + std::to_string(answers[0]) + " " + std::to_string(answers[1]) + " " +
           std::to_string(answers[2]) + " " + std::to_string(answers[3]) + " from " +
           std::to_string(start);
    return std::equal(std::begin(answers), std::end(answers), std::begin(expected)) && restored;
}

bool ShowCursorStartsAtZero(HWND& game, std::string& what) {
    game = Create();
    int first = ShowCursor(FALSE);
    ShowCursor(TRUE);
    what = "the first hide answers " + std::to_string(first);
    return first == -1;
}

struct Case {
    const char* name;
    Rule rule;
    // Whether the game relies on the rule: a system's own window must keep it too.
    bool relied;
};

// clang-format off
const Case CASES[] = {
    {"CreateSendsCreate",               CreateSendsCreate,               true},
    {"InputReachesTheWindow",           InputReachesTheWindow,           true},
    {"InputBeforeTheWindowReachesIt",   InputBeforeTheWindowReachesIt,   false},
    {"MessageForAnotherWindowMissesIt", MessageForAnotherWindowMissesIt, true},
    {"MessageForNoWindowMissesIt",      MessageForNoWindowMissesIt,      true},
    {"CloseDestroysOnce",               CloseDestroysOnce,               true},
    {"CloseFromTheDesktopDestroys",     CloseFromTheDesktopDestroys,     true},
    {"CloseOfAnotherWindowLeavesIt",    CloseOfAnotherWindowLeavesIt,    true},
    {"ShowCursorCounts",                ShowCursorCounts,                true},
    {"ShowCursorStartsAtZero",          ShowCursorStartsAtZero,          false},
};
// clang-format on

class WindowBehaviour : public ::testing::TestWithParam<Case> {};

TEST_P(WindowBehaviour, ActsAsTheGameNeeds) {
    const Case& c = GetParam();
    WindowHarnessStart();
    Calls.clear();
    Pumped.clear();
    HWND game = nullptr;
    std::string what;
    bool held = c.rule(game, what);
    if (!held && !c.relied && !WindowHarnessIsEmulation()) {
        std::printf("differs: %s: %s\n", c.name, what.c_str());
    } else {
        EXPECT_TRUE(held) << what;
    }
    WindowHarnessEnd(game);
}

INSTANTIATE_TEST_SUITE_P(Table, WindowBehaviour, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
