// How the call log spells the arguments of DirectDraw calls: flag names joined by "|",
// pointers as "null" or "set", descriptions as the game fills them.
#include "platform/emulated/emulated_internal.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// Turns the arguments of DirectDraw calls into short, stable text for the call log. One helper
// spells any flag word from a table of names, and the functions for cooperative levels,
// capabilities, locks and palettes just hand it their own table. Surface descriptions are handled
// by copying them, clearing the fields that the text already tells and checking whether anything
// is left. Nothing here changes the caller's structures or the display state.
struct FlagName {
    DWORD bit;
    const char* name;
};

// Names appear in the order of the table, not of the bits. With the cooperative table 0x111 gives
// "DDSCL_FULLSCREEN|DDSCL_EXCLUSIVE|0x100".
std::string Flags(DWORD flags, std::initializer_list<FlagName> names) {
    std::string text;
    auto add = [&text](const char* name) {
        if (!text.empty()) {
            text += '|';
        }
        text += name;
    };
    for (const FlagName& n : names) {
        if ((flags & n.bit) != 0) {
            add(n.name);
            // Takes the named bit out, so that what remains after the loop is exactly the part no
            // name covers.
            flags &= ~n.bit;
        }
    }
    // Unknown bits are kept as one hexadecimal number, so an unexpected flag shows up in the log.
    // The longest text, "0x" and eight digits, fits the buffer.
    if (flags != 0) {
        char rest[16];
        std::snprintf(rest, sizeof rest, "0x%X", static_cast<unsigned>(flags));
        add(rest);
    }
    // No flags at all reads "0", so an argument never vanishes from the line.
    return text.empty() ? "0" : text;
}

std::string DescriptionFlags(DWORD flags) {
    return Flags(flags, {{DDSD_CAPS, "DDSD_CAPS"},
                         {DDSD_HEIGHT, "DDSD_HEIGHT"},
                         {DDSD_WIDTH, "DDSD_WIDTH"},
                         {DDSD_PITCH, "DDSD_PITCH"},
                         {DDSD_BACKBUFFERCOUNT, "DDSD_BACKBUFFERCOUNT"},
                         {DDSD_LPSURFACE, "DDSD_LPSURFACE"},
                         {DDSD_PIXELFORMAT, "DDSD_PIXELFORMAT"}});
}

bool IsZero(const DDSURFACEDESC& desc) {
    DDSURFACEDESC zero{};
    return std::memcmp(&desc, &zero, sizeof desc) == 0;
}

} // namespace

std::string EmulatedPointerText(const void* p) {
    return p == nullptr ? "null" : "set";
}

std::string EmulatedCooperativeText(DWORD flags) {
    return Flags(flags, {{DDSCL_FULLSCREEN, "DDSCL_FULLSCREEN"},
                         {DDSCL_ALLOWREBOOT, "DDSCL_ALLOWREBOOT"},
                         {DDSCL_NOWINDOWCHANGES, "DDSCL_NOWINDOWCHANGES"},
                         {DDSCL_NORMAL, "DDSCL_NORMAL"},
                         {DDSCL_EXCLUSIVE, "DDSCL_EXCLUSIVE"}});
}

std::string EmulatedCapsText(DWORD flags) {
    return Flags(flags, {{DDSCAPS_BACKBUFFER, "DDSCAPS_BACKBUFFER"},
                         {DDSCAPS_COMPLEX, "DDSCAPS_COMPLEX"},
                         {DDSCAPS_FLIP, "DDSCAPS_FLIP"},
                         {DDSCAPS_FRONTBUFFER, "DDSCAPS_FRONTBUFFER"},
                         {DDSCAPS_OFFSCREENPLAIN, "DDSCAPS_OFFSCREENPLAIN"},
                         {DDSCAPS_PALETTE, "DDSCAPS_PALETTE"},
                         {DDSCAPS_PRIMARYSURFACE, "DDSCAPS_PRIMARYSURFACE"},
                         {DDSCAPS_SYSTEMMEMORY, "DDSCAPS_SYSTEMMEMORY"},
                         {DDSCAPS_VIDEOMEMORY, "DDSCAPS_VIDEOMEMORY"}});
}

std::string EmulatedLockText(DWORD flags) {
    // DDLOCK_SURFACEMEMORYPTR is zero and cannot be listed; a lock with it alone reads "0".
    return Flags(flags, {{DDLOCK_WAIT, "DDLOCK_WAIT"}});
}

std::string EmulatedPaletteText(DWORD flags) {
    return Flags(flags, {{DDPCAPS_4BIT, "DDPCAPS_4BIT"},
                         {DDPCAPS_8BITENTRIES, "DDPCAPS_8BITENTRIES"},
                         {DDPCAPS_8BIT, "DDPCAPS_8BIT"},
                         {DDPCAPS_ALLOW256, "DDPCAPS_ALLOW256"}});
}

// "sizeof" when the description holds its size and nothing else, as the game hands it over.
std::string EmulatedDescriptionText(const DDSURFACEDESC& desc) {
    // Works on a copy, because the size has to be cleared before the rest can be compared with
    // zero.
    DDSURFACEDESC rest = desc;
    rest.dwSize = 0;
    std::string size =
        desc.dwSize == sizeof(DDSURFACEDESC) ? "sizeof" : "dwSize=" + std::to_string(desc.dwSize);
    return IsZero(rest) ? size : size + "+fields";
}

// The primary surface's description as the game fills it; "+fields" when more than the
// four fields it sets are not zero.
std::string EmulatedSurfaceRequestText(const DDSURFACEDESC* desc) {
    if (desc == nullptr) {
        return "null";
    }
    DDSURFACEDESC rest = *desc;
    // These four are spelled out in the text below; whatever else is set only earns the "+fields"
    // mark.
    rest.dwSize = rest.dwFlags = rest.dwBackBufferCount = rest.ddsCaps.dwCaps = 0;
    std::string size =
        desc->dwSize == sizeof(DDSURFACEDESC) ? "sizeof" : std::to_string(desc->dwSize);
    // The usual request reads "{dwSize=sizeof, dwFlags=DDSD_CAPS|DDSD_BACKBUFFERCOUNT,
    // dwBackBufferCount=1, ddsCaps=DDSCAPS_COMPLEX|DDSCAPS_FLIP|DDSCAPS_PRIMARYSURFACE}".
    return "{dwSize=" + size + ", dwFlags=" + DescriptionFlags(desc->dwFlags) +
           ", dwBackBufferCount=" + std::to_string(desc->dwBackBufferCount) +
           ", ddsCaps=" + EmulatedCapsText(desc->ddsCaps.dwCaps) + "}" +
           (IsZero(rest) ? "" : "+fields");
}
