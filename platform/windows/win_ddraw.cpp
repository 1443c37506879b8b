// The system's DirectDraw as the game needs it on today's Windows. The game's DirectDrawCreate
// lands here and hands out thin wrappers of the system's objects that add three things:
// - the flip waits for a steady 60 Hz deadline (win_pacing), whatever the system's flip does;
// - the back buffer stays locked from the game's lock until the next flip, since the system
//   does not promise that an unlocked surface's memory stays where the lock found it;
// - a lost surface (the player switched away from the exclusive display) is restored, with
//   the picture's palette set again, instead of failing every lock until the game gives up.
// Every other call goes to the system's object as it is.
#include "platform/windows/win_pacing.h"

#include <cwchar>
#include <windows.h>

#include <ddraw.h>

namespace {

using CreateFunction = HRESULT(WINAPI*)(GUID*, LPDIRECTDRAW*, IUnknown*);

class GameDirectDraw;

// How long a lost display waits between attempts to restore it, pumping the window's messages
// meanwhile so that the system can give the display back.
constexpr DWORD RESTORE_INTERVAL_MS = 50;

bool Lost(HRESULT result) {
    return result == DDERR_SURFACELOST;
}

// The program has no console: a display that cannot be made is said in a message box, once,
// with the program that shows the game on any screen. The game then ends with a failed status.
HRESULT SayFailed(const wchar_t* what, HRESULT result) {
    static bool said = false;
    if (result == DD_OK || said) {
        return result;
    }
    said = true;
    wchar_t text[512];
    std::swprintf(text, sizeof text / sizeof text[0],
                  L"Tevrolin could not set up its display: %ls (DirectDraw error 0x%08lX).\n\n"
                  L"Start tevrolin.exe instead, from the same folder: it shows the game on any "
                  L"screen, in full screen or in a window.",
                  what, static_cast<unsigned long>(result));
    MessageBoxW(nullptr, text, L"Tevrolin", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    return result;
}

// The primary surface or its back buffer. The primary owns the back buffer's wrapper.
class GameSurface final : public IDirectDrawSurface {
public:
    GameSurface(GameDirectDraw* owner, IDirectDrawSurface* real, GameSurface* primary)
        : owner_(owner), real_(real), primary_(primary) {}

    // The game's flip and lock go through these; they restore a lost display and retry.
    HRESULT STDMETHODCALLTYPE Flip(LPDIRECTDRAWSURFACE target, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags,
                                   HANDLE event) override;
    HRESULT STDMETHODCALLTYPE Unlock(LPVOID data) override;
    HRESULT STDMETHODCALLTYPE SetPalette(LPDIRECTDRAWPALETTE palette) override;
    HRESULT STDMETHODCALLTYPE GetAttachedSurface(LPDDSCAPS caps,
                                                 LPDIRECTDRAWSURFACE* attached) override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDirectDrawSurface)) {
            AddRef();
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
    HRESULT STDMETHODCALLTYPE AddAttachedSurface(LPDIRECTDRAWSURFACE) override {
        return DDERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE AddOverlayDirtyRect(LPRECT rect) override {
        return real_->AddOverlayDirtyRect(rect);
    }
    HRESULT STDMETHODCALLTYPE Blt(LPRECT, LPDIRECTDRAWSURFACE, LPRECT, DWORD, LPDDBLTFX) override {
        return DDERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE BltBatch(LPDDBLTBATCH, DWORD, DWORD) override {
        return DDERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE BltFast(DWORD, DWORD, LPDIRECTDRAWSURFACE, LPRECT, DWORD) override {
        return DDERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DeleteAttachedSurface(DWORD, LPDIRECTDRAWSURFACE) override {
        return DDERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE EnumAttachedSurfaces(LPVOID, LPDDENUMSURFACESCALLBACK) override {
        return DDERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE EnumOverlayZOrders(DWORD, LPVOID, LPDDENUMSURFACESCALLBACK) override {
        return DDERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE GetBltStatus(DWORD flags) override {
        return real_->GetBltStatus(flags);
    }
    HRESULT STDMETHODCALLTYPE GetCaps(LPDDSCAPS caps) override { return real_->GetCaps(caps); }
    HRESULT STDMETHODCALLTYPE GetClipper(LPDIRECTDRAWCLIPPER* clipper) override {
        return real_->GetClipper(clipper);
    }
    HRESULT STDMETHODCALLTYPE GetColorKey(DWORD flags, LPDDCOLORKEY key) override {
        return real_->GetColorKey(flags, key);
    }
    HRESULT STDMETHODCALLTYPE GetDC(HDC* dc) override { return real_->GetDC(dc); }
    HRESULT STDMETHODCALLTYPE GetFlipStatus(DWORD flags) override {
        return real_->GetFlipStatus(flags);
    }
    HRESULT STDMETHODCALLTYPE GetOverlayPosition(LPLONG x, LPLONG y) override {
        return real_->GetOverlayPosition(x, y);
    }
    HRESULT STDMETHODCALLTYPE GetPalette(LPDIRECTDRAWPALETTE* palette) override {
        return real_->GetPalette(palette);
    }
    HRESULT STDMETHODCALLTYPE GetPixelFormat(LPDDPIXELFORMAT format) override {
        return real_->GetPixelFormat(format);
    }
    HRESULT STDMETHODCALLTYPE GetSurfaceDesc(LPDDSURFACEDESC desc) override {
        return real_->GetSurfaceDesc(desc);
    }
    HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTDRAW, LPDDSURFACEDESC) override {
        return DDERR_ALREADYINITIALIZED;
    }
    HRESULT STDMETHODCALLTYPE IsLost() override { return real_->IsLost(); }
    HRESULT STDMETHODCALLTYPE ReleaseDC(HDC dc) override { return real_->ReleaseDC(dc); }
    HRESULT STDMETHODCALLTYPE Restore() override { return real_->Restore(); }
    HRESULT STDMETHODCALLTYPE SetClipper(LPDIRECTDRAWCLIPPER clipper) override {
        return real_->SetClipper(clipper);
    }
    HRESULT STDMETHODCALLTYPE SetColorKey(DWORD flags, LPDDCOLORKEY key) override {
        return real_->SetColorKey(flags, key);
    }
    HRESULT STDMETHODCALLTYPE SetOverlayPosition(LONG x, LONG y) override {
        return real_->SetOverlayPosition(x, y);
    }
    HRESULT STDMETHODCALLTYPE UpdateOverlay(LPRECT, LPDIRECTDRAWSURFACE, LPRECT, DWORD,
                                            LPDDOVERLAYFX) override {
        return DDERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE UpdateOverlayDisplay(DWORD flags) override {
        return real_->UpdateOverlayDisplay(flags);
    }
    HRESULT STDMETHODCALLTYPE UpdateOverlayZOrder(DWORD, LPDIRECTDRAWSURFACE) override {
        return DDERR_UNSUPPORTED;
    }

private:
    bool IsBackBuffer() const { return primary_ != nullptr; }
    // Gives the held lock of the back buffer back before the flip shows it.
    void ReleaseHeldLock();
    // Restores the whole flip chain and the palette; false while the display stays lost.
    bool RestoreDisplay();

    GameDirectDraw* owner_;
    IDirectDrawSurface* real_;
    GameSurface* primary_;
    GameSurface* back_ = nullptr;
    IDirectDrawPalette* palette_ = nullptr;
    ULONG count_ = 1;
    bool locked_ = false;
    bool lockHeld_ = false;
};

class GameDirectDraw final : public IDirectDraw {
public:
    explicit GameDirectDraw(IDirectDraw* real) : real_(real) {}

    HWND Window() const { return window_; }
    IDirectDraw* Real() const { return real_; }

    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD flags) override {
        window_ = window;
        return SayFailed(L"the exclusive full screen was refused",
                         real_->SetCooperativeLevel(window, flags));
    }
    HRESULT STDMETHODCALLTYPE CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                                            IUnknown* outer) override {
        if (surface == nullptr) {
            return DDERR_INVALIDPARAMS;
        }
        IDirectDrawSurface* real = nullptr;
        HRESULT result = real_->CreateSurface(desc, &real, outer);
        *surface = result == DD_OK ? new GameSurface(this, real, nullptr) : nullptr;
        return SayFailed(L"the screen's surfaces cannot be made", result);
    }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = real_->Release();
        if (--count_ == 0) {
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDirectDraw)) {
            AddRef();
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        ++count_;
        return real_->AddRef();
    }
    HRESULT STDMETHODCALLTYPE Compact() override { return real_->Compact(); }
    HRESULT STDMETHODCALLTYPE CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper,
                                            IUnknown* outer) override {
        return real_->CreateClipper(flags, clipper, outer);
    }
    HRESULT STDMETHODCALLTYPE CreatePalette(DWORD flags, LPPALETTEENTRY entries,
                                            LPDIRECTDRAWPALETTE* palette,
                                            IUnknown* outer) override {
        return real_->CreatePalette(flags, entries, palette, outer);
    }
    HRESULT STDMETHODCALLTYPE DuplicateSurface(LPDIRECTDRAWSURFACE, LPDIRECTDRAWSURFACE*) override {
        return DDERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE EnumDisplayModes(DWORD flags, LPDDSURFACEDESC desc, LPVOID context,
                                               LPDDENUMMODESCALLBACK callback) override {
        return real_->EnumDisplayModes(flags, desc, context, callback);
    }
    HRESULT STDMETHODCALLTYPE EnumSurfaces(DWORD, LPDDSURFACEDESC, LPVOID,
                                           LPDDENUMSURFACESCALLBACK) override {
        return DDERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE FlipToGDISurface() override { return real_->FlipToGDISurface(); }
    HRESULT STDMETHODCALLTYPE GetCaps(LPDDCAPS driver, LPDDCAPS emulation) override {
        return real_->GetCaps(driver, emulation);
    }
    HRESULT STDMETHODCALLTYPE GetDisplayMode(LPDDSURFACEDESC desc) override {
        return real_->GetDisplayMode(desc);
    }
    HRESULT STDMETHODCALLTYPE GetFourCCCodes(LPDWORD count, LPDWORD codes) override {
        return real_->GetFourCCCodes(count, codes);
    }
    HRESULT STDMETHODCALLTYPE GetGDISurface(LPDIRECTDRAWSURFACE*) override {
        return DDERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE GetMonitorFrequency(LPDWORD frequency) override {
        return real_->GetMonitorFrequency(frequency);
    }
    HRESULT STDMETHODCALLTYPE GetScanLine(LPDWORD line) override {
        return real_->GetScanLine(line);
    }
    HRESULT STDMETHODCALLTYPE GetVerticalBlankStatus(WINBOOL* inBlank) override {
        return real_->GetVerticalBlankStatus(inBlank);
    }
    HRESULT STDMETHODCALLTYPE Initialize(GUID*) override { return DDERR_ALREADYINITIALIZED; }
    HRESULT STDMETHODCALLTYPE RestoreDisplayMode() override { return real_->RestoreDisplayMode(); }
    HRESULT STDMETHODCALLTYPE SetDisplayMode(DWORD width, DWORD height, DWORD bits) override {
        width_ = width;
        height_ = height;
        bits_ = bits;
        return SayFailed(L"the screen cannot be set to 640 x 480 with 256 colours",
                         real_->SetDisplayMode(width, height, bits));
    }
    HRESULT STDMETHODCALLTYPE WaitForVerticalBlank(DWORD flags, HANDLE event) override {
        return real_->WaitForVerticalBlank(flags, event);
    }

    // Sets the game's mode again where the system lost it with the display.
    HRESULT RestoreMode() {
        return width_ == 0 ? DD_OK : real_->SetDisplayMode(width_, height_, bits_);
    }

private:
    IDirectDraw* real_;
    HWND window_ = nullptr;
    ULONG count_ = 1;
    DWORD width_ = 0;
    DWORD height_ = 0;
    DWORD bits_ = 0;
};

// Lets the window's messages through while the display is away, as the game's own pump would;
// false once a quit message asks the program to end.
bool PumpWhileLost() {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, RESTORE_INTERVAL_MS, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

bool GameSurface::RestoreDisplay() {
    GameSurface* primary = IsBackBuffer() ? primary_ : this;
    HWND window = owner_->Window();
    while (window == nullptr || IsWindow(window)) {
        HRESULT result = primary->real_->Restore();
        if (result == DDERR_WRONGMODE && owner_->RestoreMode() == DD_OK) {
            result = primary->real_->Restore();
        }
        if (result == DD_OK) {
            if (primary->palette_ != nullptr) {
                primary->real_->SetPalette(primary->palette_);
            }
            return true;
        }
        if (window == nullptr || !PumpWhileLost()) {
            return false;
        }
    }
    return false;
}

void GameSurface::ReleaseHeldLock() {
    if (back_ != nullptr && back_->lockHeld_) {
        back_->real_->Unlock(nullptr);
        back_->lockHeld_ = false;
        back_->locked_ = false;
    }
}

HRESULT GameSurface::Flip(LPDIRECTDRAWSURFACE target, DWORD flags) {
    if (target != nullptr) {
        return DDERR_UNSUPPORTED;
    }
    ReleaseHeldLock();
    WindowsWaitForRetrace();
    HRESULT result = real_->Flip(nullptr, flags | DDFLIP_WAIT);
    if (Lost(result) && RestoreDisplay()) {
        result = real_->Flip(nullptr, flags | DDFLIP_WAIT);
    }
    return result;
}

HRESULT GameSurface::Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) {
    if (lockHeld_) {
        real_->Unlock(nullptr);
        lockHeld_ = false;
        locked_ = false;
    }
    HRESULT result = real_->Lock(rect, desc, flags, event);
    if (Lost(result) && RestoreDisplay()) {
        result = real_->Lock(rect, desc, flags, event);
    }
    locked_ = result == DD_OK;
    return result;
}

// The game unlocks the back buffer at once and goes on drawing into it: the lock is kept until
// the next flip, and the game is told the unlock succeeded.
HRESULT GameSurface::Unlock(LPVOID data) {
    if (IsBackBuffer() && locked_ && data == nullptr) {
        lockHeld_ = true;
        return DD_OK;
    }
    locked_ = false;
    return real_->Unlock(data);
}

HRESULT GameSurface::SetPalette(LPDIRECTDRAWPALETTE palette) {
    HRESULT result = real_->SetPalette(palette);
    if (SUCCEEDED(result) && !IsBackBuffer()) {
        if (palette != nullptr) {
            palette->AddRef();
        }
        if (palette_ != nullptr) {
            palette_->Release();
        }
        palette_ = palette;
    }
    return result;
}

HRESULT GameSurface::GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* attached) {
    if (attached == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *attached = nullptr;
    if (IsBackBuffer()) {
        return DDERR_NOTFOUND;
    }
    if (back_ != nullptr) {
        back_->AddRef();
        *attached = back_;
        return DD_OK;
    }
    IDirectDrawSurface* real = nullptr;
    HRESULT result = real_->GetAttachedSurface(caps, &real);
    if (result == DD_OK) {
        back_ = new GameSurface(owner_, real, this);
        *attached = back_;
    }
    return result;
}

// The back buffer lives as long as its flip chain: its wrapper goes with the primary's.
ULONG GameSurface::Release() {
    if (IsBackBuffer()) {
        return count_ > 1 ? --count_ : 1;
    }
    if (count_ > 1) {
        return --count_;
    }
    ReleaseHeldLock();
    if (back_ != nullptr) {
        back_->real_->Release();
        delete back_;
        back_ = nullptr;
    }
    if (palette_ != nullptr) {
        palette_->Release();
        palette_ = nullptr;
    }
    ULONG left = real_->Release();
    delete this;
    return left;
}

} // namespace

extern "C" HRESULT WINAPI DirectDrawCreate(GUID* driver, LPDIRECTDRAW* object, IUnknown* outer) {
    if (object == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *object = nullptr;
    static HMODULE library = LoadLibraryA("ddraw.dll");
    if (library == nullptr) {
        return SayFailed(L"the system has no DirectDraw", DDERR_NODIRECTDRAWSUPPORT);
    }
    auto create = reinterpret_cast<CreateFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "DirectDrawCreate")));
    if (create == nullptr) {
        return DDERR_NODIRECTDRAWSUPPORT;
    }
    IDirectDraw* real = nullptr;
    HRESULT result = create(driver, &real, outer);
    if (result == DD_OK) {
        *object = new GameDirectDraw(real);
    }
    return SayFailed(L"DirectDraw cannot be started", result);
}
