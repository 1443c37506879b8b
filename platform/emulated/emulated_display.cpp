// The one display state of the emulated DirectDraw: the chain's memory, the palette shown,
// what tests and backends may ask about it, and its start values.
#include "platform/emulated/emulated_internal.h"

#include <algorithm>

namespace {

// Holds the display state that all the emulated objects share, and answers what the screen shows.
// The palette is that of the live primary surface; without one, or when that palette is dead, the
// start palette stands in. The two buffers never move: one index says which is in front, and the
// other is the back. Releasing the surfaces ends their use but keeps their memory, while a reset
// clears everything.
std::array<unsigned char, 768> PaletteShownNow() {
    const EmulatedPalette* palette = Display.primary.alive ? Display.primary.palette : nullptr;
    return palette != nullptr && palette->alive ? palette->colours : EmulatedStartPalette();
}

} // namespace

EmulatedDisplay Display;

unsigned char* EmulatedBuffer(bool front) {
    // With front at 1 the back buffer is 1 - 1 = 0, so swapping the two means changing the index
    // and copying nothing.
    std::vector<unsigned char>& buffer = Display.buffers[front ? Display.front : 1 - Display.front];
    return buffer.empty() ? nullptr : buffer.data();
}

// Compares the colours themselves, so attaching another palette with equal entries raises no
// change. The flag is only set here, never cleared.
void EmulatedUpdateShownPalette() {
    std::array<unsigned char, 768> now = PaletteShownNow();
    if (now != Display.shown) {
        Display.shown = now;
        Display.shownChanged = true;
    }
}

void EmulatedReleaseSurfaces() {
    // Comes first, while the surfaces and their palettes are still as they were.
    EmulatedFinishRetrace();
    for (EmulatedSurface* surface : {&Display.primary, &Display.back}) {
        if (surface->palette != nullptr) {
            surface->palette->Drop();
        }
        // Forgetting the palette right after dropping it keeps a second release from dropping it
        // twice.
        surface->palette = nullptr;
        surface->alive = false;
        surface->locked = false;
        surface->references = 0;
    }
}

void EmulatedLog(const std::string& line) {
    // Before the first creation and after a reset there is no backend, and a backend may leave
    // logCall out; the line is then lost.
    if (Display.backend != nullptr && Display.backend->logCall != nullptr) {
        Display.backend->logCall(line);
    }
}

HRESULT EmulatedDead(const char* what) {
    EmulatedLog(std::string(what) + " through a released object");
    return DDERR_INVALIDOBJECT;
}

void EmulatedSetPitch(int pitch) {
    // A row can never be shorter than the screen: 320 becomes 640, 1024 stays.
    Display.pitch = std::max(pitch, SCREEN_WIDTH);
}
int EmulatedPitch() {
    return Display.pitch;
}

const unsigned char* EmulatedShownPalette() {
    static std::array<unsigned char, 768> shown;
    // Worked out afresh at each call into one static array, so an earlier pointer sees the new
    // colours as well.
    shown = PaletteShownNow();
    return shown.data();
}

const unsigned char* EmulatedBackBuffer() {
    // Asks the surface and not the buffer, because the memory outlives a released chain.
    return Display.primary.alive ? EmulatedBuffer(false) : nullptr;
}
const unsigned char* EmulatedFrontBuffer() {
    return Display.primary.alive ? EmulatedBuffer(true) : nullptr;
}

int EmulatedFlipCalls() {
    return Display.flipCalls;
}

int EmulatedLiveObjects() {
    // Both surfaces of a chain count, so an object with a fresh chain and no palette gives 3.
    int live = (Display.object.alive ? 1 : 0) + (Display.primary.alive ? 1 : 0) +
               (Display.back.alive ? 1 : 0);
    for (const auto& palette : Display.palettes) {
        live += palette->alive ? 1 : 0;
    }
    return live;
}

// Does not call the backend, so an open screen is not closed here; releasing the DirectDraw object
// does that.
void EmulatedReset() {
    Display.backend = nullptr;
    Display.pitch = SCREEN_WIDTH;
    Display.object.alive = false;
    Display.object.levelSet = false;
    Display.object.cooperativeFlags = 0;
    Display.object.modeSet = false;
    for (EmulatedSurface* surface : {&Display.primary, &Display.back}) {
        surface->alive = false;
        surface->locked = false;
        surface->references = 0;
        surface->palette = nullptr;
    }
    Display.palettes.clear();
    for (auto& buffer : Display.buffers) {
        buffer.clear();
    }
    Display.front = 0;
    Display.lost = false;
    Display.flipCalls = 0;
    Display.retrace = EmulatedRetrace{};
    Display.shown = EmulatedStartPalette();
    Display.shownChanged = true;
    EmulatedResetFaults();
}
