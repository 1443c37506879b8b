#include "display/display.h"
#include "report/report.h"

// The lock only tells where the back buffer lies; the frame is drawn with it unlocked. A
// surface whose lock failed is not unlocked, since there is nothing to give back.
void LockBackBuffer() {
    BackBits = nullptr;
    if (BackSurface == nullptr) {
        return;
    }
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    if (BackSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) {
        LogStatus(1, "Lock 실패");
        ++FailedLocks;
        return;
    }
    BackBits = static_cast<unsigned char*>(desc.lpSurface);
    FailedLocks = BackBits == nullptr ? FailedLocks + 1 : 0;
    if (BackSurface->Unlock(nullptr) != DD_OK) {
        LogStatus(1, "UnLock 실패");
    }
}

// A lost surface means the screen itself is gone (taken by another program, or the window
// system ended), which the report tells apart from a flip that merely failed.
void PresentFrame() {
    HRESULT flipped = PrimarySurface != nullptr ? PrimarySurface->Flip(nullptr, 0) : DD_OK;
    if (flipped == DDERR_SURFACELOST) {
        LogStatus(1, "화면을 잃어 플리핑하지 못했습니다");
    } else if (flipped != DD_OK) {
        LogStatus(1, "플리핑 실패");
    }
    LockBackBuffer();
    FrameCount += 1.0;
}
