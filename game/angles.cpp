#include "game/angles.h"
#include "game/angle_table.h"

#include <cmath>

void BuildTrigTables() {
    for (int i = 0; i < 360; ++i) {
        CosTable[i] = DEGREE_COSINES[i];
        SinTable[i] = DEGREE_SINES[i];
    }
}

void StepAlongAngle(int* x, int* y, int angle, int speed) {
    // As a double, so that the magnitude of any int speed is representable.
    double m = speed < 0 ? -static_cast<double>(speed) : static_cast<double>(speed);
    *x += static_cast<int>(m * SinTable[angle]);
    *y -= static_cast<int>(m * CosTable[angle]);
}

int AimAngle(int x1, int y1, int x2, int y2) {
    int dx = x2 - x1;
    int dy = y2 - y1;
    // In 64 bits: a figure walked far off the screen would overflow a 32-bit sum of squares.
    long long squares = static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy;
    int d = static_cast<int>(std::sqrt(static_cast<double>(squares)));
    return FindAimAngle(d, dx, dy);
}

// Only overshoots count as error, and the error carries over from the degree before while
// the x component does not overshoot; degree 359 is never tried.
int FindAimAngle(int d, int dx, int dy) {
    int error = dx;
    int best = 1000;
    int result = 0;
    for (int i = 0; i < 359; ++i) {
        int px = static_cast<int>(d * SinTable[i]);
        int py = static_cast<int>(-d * CosTable[i]);
        if (px > dx) {
            error = px - dx;
        }
        if (py > dy) {
            error += py - dy;
        }
        if (error < best && (px < 0) == (dx < 0) && (py < 0) == (dy < 0)) {
            best = error;
            result = i;
        }
    }
    if (result == 0 && dx > d / 2) {
        return 90;
    }
    return result;
}
