// The display interfaces the game calls: the first versions of the DirectDraw object, its
// surfaces and palettes, with their Windows names, argument orders, structure fields and
// result codes. Where platform/win32.h takes the system's headers, the system's ddraw.h stands
// in for this file; elsewhere the emulated DirectDraw (platform/emulated) provides the
// objects, under the backend linked in.
#pragma once

#include "platform/win32.h"

#if defined(TEVROLIN_SYSTEM_WINDOWS_API)

#include <ddraw.h>

#else

#include <cstdint>

using ULONG = std::uint32_t;

// By the Windows convention right and bottom lie one past the last column and row, so the full
// screen is 0, 0, 640, 480 and the width is right - left.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};

// Stands for COM's base interface, passed only as the (always null) outer object.
struct IUnknown;

struct DDSCAPS {
    DWORD dwCaps;
};
using LPDDSCAPS = DDSCAPS*;

// Both ends belong to the range; a key for a single colour holds the same value twice.
struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};

struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};

// dwFlags tells which fields carry a value, by the DDSD_ bits below, and the caller fills in
// dwSize. The structure grows with the width of a pointer because of lpSurface, so dwSize is
// compared with sizeof(DDSURFACEDESC), never with a fixed number.
struct DDSURFACEDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    // Bytes from the start of one row to the next, which may exceed the width: pixel (x, y) of an
    // 8-bit surface lies at lpSurface + y * lPitch + x.
    LONG lPitch;
    DWORD dwBackBufferCount;
    DWORD dwRefreshRate;
    DWORD dwAlphaBitDepth;
    DWORD dwReserved;
    LPVOID lpSurface;
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
};
using LPDDSURFACEDESC = DDSURFACEDESC*;

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
using LPPALETTEENTRY = PALETTEENTRY*;

struct IDirectDraw;
struct IDirectDrawSurface;
struct IDirectDrawPalette;
using LPDIRECTDRAW = IDirectDraw*;
using LPDIRECTDRAWSURFACE = IDirectDrawSurface*;
using LPDIRECTDRAWPALETTE = IDirectDrawPalette*;

struct IDirectDrawPalette {
    virtual ULONG Release() = 0;

protected:
    // Protected and not virtual, so deleting through the interface pointer does not compile; a
    // holder can only give the object up with Release.
    ~IDirectDrawPalette() = default;
};

// Without QueryInterface and AddRef the table of virtual functions differs from that of the
// system's COM interface, so a pointer of this type must never be mixed with a real DirectDraw
// object.
struct IDirectDrawSurface {
    virtual ULONG Release() = 0;
    virtual HRESULT Flip(LPDIRECTDRAWSURFACE targetOverride, DWORD flags) = 0;
    virtual HRESULT GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* attached) = 0;
    virtual HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) = 0;
    virtual HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) = 0;
    virtual HRESULT Unlock(LPVOID rect) = 0;

protected:
    ~IDirectDrawSurface() = default;
};

struct IDirectDraw {
    virtual ULONG Release() = 0;
    // An 8-bit palette takes 256 entries from the array, so a shorter one would be read past its
    // end.
    virtual HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                                  IUnknown* outer) = 0;
    virtual HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                                  IUnknown* outer) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) = 0;

protected:
    ~IDirectDraw() = default;
};

HRESULT WINAPI DirectDrawCreate(GUID* driver, LPDIRECTDRAW* object, IUnknown* outer);

// Not the only success: any result that is not negative counts as one, so callers should test the
// sign.
constexpr HRESULT DD_OK = 0;

// Failures are negative: the facility's code in the low word, or the system's generic ones.
#define MAKE_DDHRESULT(code) static_cast<HRESULT>(0x88760000u | (code))
constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DDERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DDERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
// 90 is 0x5A, which makes 0x8876005A; the top bit is set, so the signed result is negative.
constexpr HRESULT DDERR_INVALIDMODE = MAKE_DDHRESULT(90);
constexpr HRESULT DDERR_INVALIDOBJECT = MAKE_DDHRESULT(130);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MAKE_DDHRESULT(225);
constexpr HRESULT DDERR_NOTFLIPPABLE = MAKE_DDHRESULT(230);
constexpr HRESULT DDERR_NOTLOCKED = MAKE_DDHRESULT(584);
constexpr HRESULT DDERR_SURFACEBUSY = MAKE_DDHRESULT(430);
constexpr HRESULT DDERR_SURFACELOST = MAKE_DDHRESULT(450);
constexpr HRESULT DDERR_WASSTILLDRAWING = MAKE_DDHRESULT(540);
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = MAKE_DDHRESULT(212);
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = MAKE_DDHRESULT(564);

constexpr DWORD DDSCL_FULLSCREEN = 0x00000001;
constexpr DWORD DDSCL_ALLOWREBOOT = 0x00000002;
constexpr DWORD DDSCL_NOWINDOWCHANGES = 0x00000004;
constexpr DWORD DDSCL_NORMAL = 0x00000008;
// The emulation grants this only together with DDSCL_FULLSCREEN and for the live game window.
constexpr DWORD DDSCL_EXCLUSIVE = 0x00000010;

// Each bit vouches for one field of DDSURFACEDESC. A request for the flip chain needs at least
// DDSD_CAPS and DDSD_BACKBUFFERCOUNT, together 0x21.
constexpr DWORD DDSD_CAPS = 0x00000001;
constexpr DWORD DDSD_HEIGHT = 0x00000002;
constexpr DWORD DDSD_WIDTH = 0x00000004;
constexpr DWORD DDSD_PITCH = 0x00000008;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x00000020;
constexpr DWORD DDSD_LPSURFACE = 0x00000800;
constexpr DWORD DDSD_PIXELFORMAT = 0x00001000;

// The flip chain is asked for with PRIMARYSURFACE, FLIP and COMPLEX together: 0x200 + 0x10 + 0x8 =
// 0x218.
constexpr DWORD DDSCAPS_BACKBUFFER = 0x00000004;
constexpr DWORD DDSCAPS_COMPLEX = 0x00000008;
constexpr DWORD DDSCAPS_FLIP = 0x00000010;
constexpr DWORD DDSCAPS_FRONTBUFFER = 0x00000020;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00000040;
constexpr DWORD DDSCAPS_PALETTE = 0x00000100;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00000200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x00000800;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x00004000;

// Zero, so it is the default and no test with & can find it.
constexpr DWORD DDLOCK_SURFACEMEMORYPTR = 0x00000000;
constexpr DWORD DDLOCK_WAIT = 0x00000001;

constexpr DWORD DDFLIP_WAIT = 0x00000001;

// CreatePalette of the emulation insists on DDPCAPS_8BIT; adding DDPCAPS_ALLOW256 (0x44 together)
// lets the caller set entries 0 and 255 too.
constexpr DWORD DDPCAPS_4BIT = 0x00000001;
constexpr DWORD DDPCAPS_8BITENTRIES = 0x00000002;
constexpr DWORD DDPCAPS_8BIT = 0x00000004;
constexpr DWORD DDPCAPS_ALLOW256 = 0x00000040;

#endif
