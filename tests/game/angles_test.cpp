#include "tests/game/game_fixture.h"

#include <cmath>
#include <cstdio>
#include <ios>

namespace {

using AnglesTest = GameTest;

struct AimCase {
    int dx, dy, d, result;
};

const AimCase AimCases[] = {
    {0, -100, 100, 0},    {100, 0, 100, 90},    {0, 100, 100, 179},    {-100, 0, 100, 269},
    {100, -100, 141, 46}, {100, 100, 141, 134}, {-100, 100, 141, 225}, {-100, -100, 141, 315},
    {300, 200, 360, 123}, {50, -200, 206, 15},  {-150, 80, 170, 241},  {200, -3, 200, 90},
    {200, 3, 200, 90},    {-10, -300, 300, 0},  {3, 4, 5, 79},         {0, 0, 0, 0},
    {0, 20, 20, 175},     {-20, 0, 20, 268},
};

TEST_F(AnglesTest, AimSearchWorkedExamples) {
    for (const AimCase& c : AimCases) {
        EXPECT_EQ(FindAimAngle(c.d, c.dx, c.dy), c.result) << c.dx << "," << c.dy;
        // The same through AimAngle, from a shooter away from the origin.
        EXPECT_EQ(AimAngle(7, -3, 7 + c.dx, -3 + c.dy), c.result) << c.dx << "," << c.dy;
    }
}

TEST_F(AnglesTest, AimAtAFigureFarOffScreenUsesTheTrueDistance) {
    // 33000 squared twice exceeds a 32-bit int; the distance is still 46669.
    EXPECT_EQ(AimAngle(0, 0, -33000, -33000), FindAimAngle(46669, -33000, -33000));
    EXPECT_EQ(AimAngle(0, 0, -33000, -33000), 315);
}

struct StepCase {
    int angle, dx, dy;
};

const StepCase StepCases[] = {
    {0, 0, -512},  {30, 255, -443}, {45, 362, -362}, {60, 443, -256},  {90, 512, 0},
    {179, 8, 511}, {180, 0, 512},   {270, -512, 0},  {358, -17, -511},
};

TEST_F(AnglesTest, StepAlongAngleWorkedExamplesForBothSignsOfSpeed) {
    for (const StepCase& c : StepCases) {
        for (int speed : {512, -512}) {
            int x = 1000;
            int y = -1000;
            StepAlongAngle(&x, &y, c.angle, speed);
            EXPECT_EQ(x - 1000, c.dx) << c.angle << " speed " << speed;
            EXPECT_EQ(y + 1000, c.dy) << c.angle << " speed " << speed;
        }
    }
}

TEST_F(AnglesTest, SpeedZeroStaysPut) {
    for (int angle = 0; angle < 360; ++angle) {
        int x = 5;
        int y = 6;
        StepAlongAngle(&x, &y, angle, 0);
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, 6);
    }
}

TEST_F(AnglesTest, TablesHoldTheRoundedValuesNotTheExactOnes) {
    EXPECT_EQ(SinTable[30], 0.49999999999999994);
    EXPECT_EQ(CosTable[60], 0.5000000000000001);
    for (double tiny : {CosTable[90], SinTable[180], CosTable[270]}) {
        EXPECT_NE(tiny, 0.0);
        EXPECT_LT(std::fabs(tiny), 1e-15);
    }
    EXPECT_EQ(SinTable[0], 0.0);
    EXPECT_EQ(CosTable[0], 1.0);
}

} // namespace

// The tables are kept as literals; where the C library is glibc (whose values they are) every
// entry must equal its sin and cos bit for bit, elsewhere within the last bits a libm may differ.
TEST_F(AnglesTest, TablesAreTheCLibrarysSineAndCosineOfEachDegree) {
#if defined(__GLIBC__)
    const bool exact = true;
#else
    const bool exact = false;
#endif
    // Through a volatile, so that the compiler cannot fold the calls into its own values.
    volatile double degree = 0.017453292519943295;
    for (int i = 0; i < 360; ++i) {
        double sine = std::sin(i * degree);
        double cosine = std::cos(i * degree);
        if (exact) {
            EXPECT_EQ(SinTable[i], sine) << "sine of " << i << " is " << std::hexfloat << sine;
            EXPECT_EQ(CosTable[i], cosine)
                << "cosine of " << i << " is " << std::hexfloat << cosine;
        } else {
            EXPECT_NEAR(SinTable[i], sine, 1e-15) << "sine of " << i;
            EXPECT_NEAR(CosTable[i], cosine, 1e-15) << "cosine of " << i;
        }
    }
}
