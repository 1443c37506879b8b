/*
 * Turns a list of messages tagged with frame numbers into a run of WinMain. The input of frame 0
 * is posted before the start; from then on the frame hook copies the wanted frames and posts the
 * messages of the frame to come. At the last frame it sends Esc instead, and the results are
 * gathered once WinMain returns.
 */
#include "tools/scripted_game/scripted_run.h"

namespace {

ScriptedInput Message(int frame, UINT message, WPARAM wParam, LPARAM lParam) {
    return ScriptedInput{frame, message, wParam, lParam};
}

// Searches the whole script each time, so entries need not be sorted by frame; those of one frame
// go out in list order.
void PostFrameInput(const std::vector<ScriptedInput>& script, int frame) {
    for (const ScriptedInput& input : script) {
        if (input.frame == frame) {
            HeadlessPostMessage(input.message, input.wParam, input.lParam);
        }
    }
}

} // namespace

ScriptedInput KeyDownAt(int frame, int virtualKey) {
    return Message(frame, WM_KEYDOWN, WPARAM(virtualKey), 0);
}
ScriptedInput KeyUpAt(int frame, int virtualKey) {
    return Message(frame, WM_KEYUP, WPARAM(virtualKey), 0);
}
ScriptedInput MouseMoveAt(int frame, int x, int y) {
    // y fills the high word and x the low one: (70, 160) gives 0x00A00046. The mask keeps a
    // negative x from overwriting y.
    return Message(frame, WM_MOUSEMOVE, 0, LPARAM((DWORD(y) << 16) | (DWORD(x) & 0xFFFF)));
}
ScriptedInput LeftDownAt(int frame) {
    return Message(frame, WM_LBUTTONDOWN, 0, 0);
}
ScriptedInput LeftUpAt(int frame) {
    return Message(frame, WM_LBUTTONUP, 0, 0);
}

PlayedScript PlayScript(const std::vector<ScriptedInput>& script, int lastFrame,
                        const std::vector<int>& keep) {
    PlayedScript played;
    played.frames.assign(keep.size(), HeadlessFrame{});
    PostFrameInput(script, 0);
    HeadlessSetFrameHook([&](int frame) {
        const HeadlessFrame* shown = HeadlessLastFrame();
        for (std::size_t i = 0; i < keep.size(); ++i) {
            if (keep[i] == frame && shown != nullptr) {
                played.frames[i] = *shown;
            }
        }
        if (frame == lastFrame) {
            HeadlessKeyDown(VK_ESCAPE);
            HeadlessKeyUp(VK_ESCAPE);
        } else if (frame < lastFrame) {
            PostFrameInput(script, frame + 1);
        }
    });
    static char commandLine[] = "";
    WinMain(HeadlessInstance(), nullptr, commandLine, SW_SHOWDEFAULT);
    // The hook holds references to this call's locals, so it must be gone before they are.
    HeadlessSetFrameHook(nullptr);
    played.presented = HeadlessPresentedFrames();
    return played;
}
