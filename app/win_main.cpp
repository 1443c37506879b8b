#include "app/app.h"
#include "app/input.h"
#include "display/display.h"
#include "report/report.h"

namespace {

const char ProjectName[] = "Tevrolin";

// The icon comes from its file beside the program: a null module handle given to LoadIconA
// would find only the system's own icons.
HICON LoadWindowIcon() {
    return static_cast<HICON>(
        LoadImageA(nullptr, "pravlen.ico", IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
}

// When the display never came up there is no StartTime; the run is then timed from its
// first report line instead of from the clock's zero.
DWORD RunStartTime;

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    WNDCLASSEXA windowClass;
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WndProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadWindowIcon();
    windowClass.hIconSm = LoadWindowIcon();
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = ProjectName;
    RegisterClassExA(&windowClass);

    MainWindow =
        CreateWindowExA(0, ProjectName, ProjectName, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    ShowWindow(MainWindow, showCommand);
    UpdateWindow(MainWindow);
    ShowCursor(FALSE);

    LogRunStart();
    RunGame();
    LogRunEnd();
    // A run that could show nothing, or whose report lost lines, must not look like a clean
    // one to whoever started it.
    if (DisplaySetUpFailed) {
        return 2;
    }
    return ReportComplete() ? 0 : 1;
}

void LogRunStart() {
    RunStartTime = timeGetTime();
    StartReport();
    LogPrintf(0, "프로젝트 %s 시작", ProjectName);
}

void LogRunEnd() {
    DWORD elapsed = timeGetTime() - (StartTime != 0 ? StartTime : RunStartTime);
    LogPrintf(0, "\n프로젝트 %s 정상 종료", ProjectName);
    DWORD seconds = elapsed / 1000;
    LogPrintf(0, "\n프로그램 진행시간 %d초", static_cast<int>(seconds));
    // A run shorter than a second has no whole seconds to divide by; its rate is then taken
    // over the milliseconds it lasted, so the line always shows a number.
    double average = 0.0;
    if (seconds != 0) {
        average = FrameCount / static_cast<double>(seconds);
    } else if (elapsed != 0) {
        average = FrameCount * 1000.0 / static_cast<double>(elapsed);
    }
    LogPrintf(0, "평균 초당 프레임 %f프레임", average);
    CloseReport();
}

void AppReset() {
    RunStartTime = 0;
    DisplaySetUpFailed = false;
    ScrollOffset[0] = 0;
    ScrollOffset[1] = 20;
}
