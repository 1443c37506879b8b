// The game window's message queue of every backend whose window is not the system's own: the
// backend posts what its input became (EmulatedPostInput of emulated_window.h), and the
// window's PeekMessageA and GetMessageA take from here.
#pragma once

#include "platform/win32.h"

#include <cstddef>

void EmulatedPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time);
// PeekMessageA of the queue: FALSE when it is empty.
BOOL EmulatedPeekMessage(LPMSG msg, UINT removeMessage);
// GetMessageA of the queue, which never waits: an empty queue gives a quit message, as the
// game asks for a message only after PeekMessageA has seen one.
BOOL EmulatedGetMessage(LPMSG msg);
std::size_t EmulatedPendingMessages();
// Addresses every queued message for no window to the window, for input that came before it
// was made.
void EmulatedAddressMessages(HWND window);
void EmulatedClearMessages();
