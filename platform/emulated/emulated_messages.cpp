/*
 * Keeps the window's messages in one first-in, first-out queue: posting appends at the back, and
 * both readers take from the front.
 */
#include "platform/emulated/emulated_messages.h"

#include <deque>

namespace {

std::deque<MSG> Queue;

} // namespace

void EmulatedPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time) {
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = time;
    Queue.push_back(msg);
}

BOOL EmulatedPeekMessage(LPMSG msg, UINT removeMessage) {
    if (Queue.empty()) {
        return FALSE;
    }
    *msg = Queue.front();
    // Without PM_REMOVE the message stays in front, so the next peek or get returns the same one.
    if (removeMessage & PM_REMOVE) {
        Queue.pop_front();
    }
    return TRUE;
}

BOOL EmulatedGetMessage(LPMSG msg) {
    if (Queue.empty()) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        return FALSE;
    }
    *msg = Queue.front();
    Queue.pop_front();
    // A queued WM_QUIT is taken off like the rest, yet gives FALSE with its own fields kept.
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

std::size_t EmulatedPendingMessages() {
    return Queue.size();
}

void EmulatedAddressMessages(HWND window) {
    for (MSG& msg : Queue) {
        if (msg.hwnd == nullptr) {
            msg.hwnd = window;
        }
    }
}

void EmulatedClearMessages() {
    Queue.clear();
}
