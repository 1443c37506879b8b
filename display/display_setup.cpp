/*
 * Takes over the screen through DirectDraw and gives it back. CreateDisplay makes the object, the
 * mode and the flip chain in turn and reads the pitch, from which DisplayInit fills the row table
 * after the first back buffer lock. A failed step ends the set-up before DisplayComplete is set,
 * and what was made until then stays in the globals for DisplayShutdown to release. DisplayReady
 * judges by the same globals.
 */
#include "display/display.h"
#include "report/report.h"

namespace {

bool Failed(const char* line) {
    LogStatus(1, line);
    return false;
}

// The objects, the mode and the pitch: everything the set-up makes before the back buffer's
// first lock. False after a failure, which has then been logged.
bool CreateDisplay() {
    if (DirectDrawCreate(nullptr, &DirectDrawObject, nullptr) != DD_OK) {
        // Null here makes DisplayShutdown return at once.
        DirectDrawObject = nullptr;
        return Failed("다이렉트 드로우 생성 실패");
    }
    LogStatus(1, "다이렉트 드로우 생성");

    if (DirectDrawObject->SetCooperativeLevel(MainWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN |
                                                              DDSCL_ALLOWREBOOT) != DD_OK) {
        return Failed("협력수준 설정 실패");
    }
    LogStatus(1, "협력수준 설정");

    if (DirectDrawObject->SetDisplayMode(SCREEN_WIDTH, SCREEN_HEIGHT, 8) != DD_OK) {
        return Failed("640*480 256컬러 화면 설정 실패");
    }
    LogStatus(1, "640*480 256컬러 화면 설정");

    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps =
        DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY;
    if (DirectDrawObject->CreateSurface(&desc, &PrimarySurface, nullptr) != DD_OK) {
        PrimarySurface = nullptr;
        return Failed("프라이 머리 서피스 생성 실패");
    }
    LogStatus(1, "프라이 머리 서피스 생성");

    DDSCAPS caps{};
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    if (PrimarySurface->GetAttachedSurface(&caps, &BackSurface) != DD_OK) {
        BackSurface = nullptr;
        return Failed("후면버퍼 생성 실패");
    }
    LogStatus(1, "후면버퍼 생성");

    DDSURFACEDESC locked{};
    locked.dwSize = sizeof locked;
    // Locked only to learn the pitch, which the driver chooses and which may be more than 640
    // bytes; nothing is drawn.
    if (PrimarySurface->Lock(nullptr, &locked, 0, nullptr) != DD_OK) {
        return Failed("프라이머리 서피스 락 실패");
    }
    Pitch = locked.lPitch;
    LogPrintf(1, "피치 : %d", Pitch);

    if (PrimarySurface->Unlock(nullptr) != DD_OK) {
        return Failed("프라이머리 서피스 언락 실패");
    }
    return true;
}

} // namespace

void DisplayInit() {
    if (!CreateDisplay()) {
        return;
    }
    LockBackBuffer();
    StartTime = timeGetTime();
    FrameCount = 0.0;
    int offset = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        // With a pitch of 1024, row 2 starts at byte 2048, not 1280.
        RowOffset[y] = offset;
        offset += Pitch;
    }
    LogStatus(0, "640*480 256 컬러 화면 설정 완료");
    DisplayComplete = true;
}

bool DisplayReady() {
    // After 179 failed locks in a row the display still counts as ready; the 180th ends that.
    return DisplayComplete && PrimarySurface != nullptr && BackSurface != nullptr &&
           FailedLocks < MAX_FAILED_LOCKS;
}

// The back buffer goes with the primary surface's flip chain, so neither it nor its memory
// may be used once the primary surface is gone.
void DisplayShutdown() {
    if (DirectDrawObject == nullptr) {
        return;
    }
    DisplayComplete = false;
    if (PrimarySurface != nullptr) {
        // Release returns the count of references left, so 0 means the surface is gone; otherwise
        // the pointers stay and the failure is logged. The surfaces are released before the object
        // that created them.
        if (PrimarySurface->Release() == 0) {
            PrimarySurface = nullptr;
            BackSurface = nullptr;
            BackBits = nullptr;
        } else {
            LogStatus(1, "서피스 제거 실패");
        }
    }
    if (DirectDrawObject->Release() == 0) {
        DirectDrawObject = nullptr;
    } else {
        LogStatus(1, "LPDIRECTDRAW 객체 해제 실패");
    }
}
