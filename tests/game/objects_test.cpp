/*
 * Checks the start values of the game's globals, the random generator and the rectangle test that
 * other game tests build on. The first two tests need globals that nothing has changed yet.
 */
#include "tests/game/game_fixture.h"

namespace {

TEST(ObjectsTest, StartValues) {
    EXPECT_EQ(Player.x, 550);
    EXPECT_EQ(Player.y, 200);
    EXPECT_EQ(Player.firing, 0);
    EXPECT_EQ(Lives, 20);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(RandomState, 1u);
    EXPECT_EQ(ActiveBullets() + ActiveParticles(), 0);
    for (const EnemyRecord& e : Enemy) {
        EXPECT_EQ(e.active, 0);
    }
}

TEST(ObjectsTest, GeneratorStartsWithTheSameSequenceEveryRun) {
    // From state 1 the next state is 1 * 214013 + 2531011 = 2745024, and dividing by 65536 gives
    // 41.
    EXPECT_EQ(NextRandom(), 41);
    EXPECT_EQ(NextRandom(), 18467);
    EXPECT_EQ(NextRandom(), 6334);
    for (int i = 0; i < 100000; ++i) {
        int r = NextRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

struct RectCase {
    int px, py, x1, y1, x2, y2;
    bool inside;
};

// Corners come in all four orders, and a rectangle whose corners coincide still contains that one
// point.
const RectCase RectCases[] = {
    {5, 5, 0, 0, 10, 10, true},   {5, 5, 10, 10, 0, 0, true},     {5, 5, 10, 0, 0, 10, true},
    {0, 0, 10, 10, 0, 0, true},   {10, 10, 0, 0, 10, 10, true},   {0, 10, 10, 0, 0, 10, true},
    {11, 5, 0, 0, 10, 10, false}, {5, -1, 10, 10, 0, 0, false},   {-1, 5, 10, 10, 0, 0, false},
    {5, 11, 0, 0, 10, 10, false}, {3, 4, 3, 4, 3, 4, true},       {2, 4, 3, 4, 3, 4, false},
    {3, 5, 3, 4, 3, 4, false},    {-5, -5, -4, -4, -9, -9, true},
};

TEST(ObjectsTest, PointInRectBoundsIncludedEitherCornerFirst) {
    for (const RectCase& c : RectCases) {
        EXPECT_EQ(PointInRect(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.inside)
            << c.px << "," << c.py << " in " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

// The draw counts in other tests rely on DrawsBetween stepping exactly as NextRandom does.
TEST(ObjectsTest, DrawCounterReplaysTheGenerator) {
    std::uint32_t before = RandomState;
    for (int i = 0; i < 7; ++i) {
        NextRandom();
    }
    EXPECT_EQ(DrawsBetween(before, RandomState), 7);
}

} // namespace
