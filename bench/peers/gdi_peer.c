/* The plainest GDI program that does the Windows program's job: a 640 x 480 frame of 8-bit
 * palette indices stretched over a borderless window on the whole monitor with StretchDIBits,
 * 60 times a second into the window's own device context, paced by Sleep with the system's
 * timer at 1 ms.
 *     gdi_peer.exe [seconds [figures-file]]
 * It ends after the seconds (0, the default: at Esc) and keeps in the file the figures the
 * game's backends keep for scripts/measure (the wall-clock time of the first present, the
 * presents so far and the time of the last), rewritten once a second. */
#include <windows.h>

#include <mmsystem.h>
#include <stdio.h>
#include <stdlib.h>

#define WIDTH 640
#define HEIGHT 480

static unsigned char Indices[WIDTH * HEIGHT];
static struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
} Info;
static int Running = 1;

static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            DestroyWindow(window);
        }
        return 0;
    case WM_SETCURSOR:
        SetCursor(NULL);
        return TRUE;
    case WM_DESTROY:
        Running = 0;
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

/* A moving picture: a band of colours that scrolls by a row a frame. */
static void Draw(int frame) {
    for (int y = 0; y < HEIGHT; ++y) {
        memset(Indices + y * WIDTH, (y + frame) & 255, WIDTH);
    }
}

/* Nanoseconds since 1970, the clock scripts/measure stamps a start with. */
static long long WallClock(void) {
    FILETIME t;
    GetSystemTimePreciseAsFileTime(&t);
    ULARGE_INTEGER u;
    u.LowPart = t.dwLowDateTime;
    u.HighPart = t.dwHighDateTime;
    return (long long)(u.QuadPart - 116444736000000000ULL) * 100;
}

static void WriteFigures(const char* file, long long first, long frames, long long last) {
    if (file == NULL) {
        return;
    }
    char partial[MAX_PATH];
    snprintf(partial, sizeof partial, "%s.partial", file);
    FILE* out = fopen(partial, "w");
    if (out != NULL) {
        fprintf(out, "path gdi-8bit\nfirst-present %lld\npresents %ld %lld\n", first, frames, last);
        fclose(out);
        MoveFileExA(partial, file, MOVEFILE_REPLACE_EXISTING);
    }
}

static LONGLONG Now(LONGLONG frequency) {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart * 1000000 / frequency;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)previous;
    (void)commandLine;
    double seconds = __argc > 1 ? atof(__argv[1]) : 0;
    const char* figures = __argc > 2 ? __argv[2] : NULL;
    SetProcessDPIAware();
    timeBeginPeriod(1);

    WNDCLASSA windowClass = {0};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "gdi_peer";
    windowClass.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    RegisterClassA(&windowClass);
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    HWND window = CreateWindowExA(0, "gdi_peer", "gdi_peer", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                  height, NULL, NULL, instance, NULL);
    ShowWindow(window, show);

    Info.header.biSize = sizeof Info.header;
    Info.header.biWidth = WIDTH;
    Info.header.biHeight = -HEIGHT;
    Info.header.biPlanes = 1;
    Info.header.biBitCount = 8;
    Info.header.biCompression = BI_RGB;
    Info.header.biClrUsed = 256;
    for (int i = 0; i < 256; ++i) {
        Info.colours[i].rgbRed = (BYTE)i;
        Info.colours[i].rgbGreen = (BYTE)(255 - i);
        Info.colours[i].rgbBlue = (BYTE)(i * 7);
    }
    /* The picture keeps its 4:3 shape, centred. */
    int viewWidth = width, viewHeight = width * HEIGHT / WIDTH;
    if (viewHeight > height) {
        viewHeight = height;
        viewWidth = height * WIDTH / HEIGHT;
    }

    HDC dc = GetDC(window);
    SetStretchBltMode(dc, COLORONCOLOR);
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    LONGLONG start = Now(f.QuadPart);
    long frames = 0;
    long long first = 0;
    while (Running) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                Running = 0;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (!Running) {
            break;
        }
        Draw(frames);
        StretchDIBits(dc, (width - viewWidth) / 2, (height - viewHeight) / 2, viewWidth, viewHeight,
                      0, 0, WIDTH, HEIGHT, Indices, (BITMAPINFO*)&Info, DIB_RGB_COLORS, SRCCOPY);
        ++frames;
        long long shown = WallClock();
        if (frames == 1) {
            first = shown;
        }
        if (frames % 60 == 1) {
            WriteFigures(figures, first, frames, shown);
        }
        LONGLONG deadline = start + frames * 1000000LL / 60;
        LONGLONG left = deadline - Now(f.QuadPart);
        if (left > 0) {
            Sleep((DWORD)(left / 1000));
        }
        if (seconds > 0 && Now(f.QuadPart) - start >= (LONGLONG)(seconds * 1e6)) {
            break;
        }
    }
    WriteFigures(figures, first, frames, WallClock());
    timeEndPeriod(1);
    return 0;
}
