/*
 * Checks which frame of each enemy and of the player is drawn, and in what order overlapping
 * enemies cover one another. Every frame is a solid block in a colour of its own, so reading one
 * pixel of the screen tells which page and frame was drawn last at that point.
 */
#include "game/game.h"
#include "images/sprite.h"
#include "tests/game/game_fixture.h"

namespace {

// Maps an enemy's kind to its page in FrameTable; page 1 holds the player's frames.
const int KindPage[4] = {0, 3, 4, 6};

// Frame f of page p is a solid block of colour FrameColour(p, f).
unsigned char FrameColour(int page, int frame) {
    // With four frames a page no two colours coincide, and none is 0: page 3, frame 2 gives 1 + 12
    // + 2 = 15.
    return static_cast<unsigned char>(1 + page * 4 + frame);
}

class DrawingTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ClearImageStore();
        for (int page : {0, 1, 3, 4, 6}) {
            for (int frame = 0; frame < 4; ++frame) {
                FrameTable[page][frame] = StoreSolidFrame(20, 20, FrameColour(page, frame));
            }
        }
    }
    TestScreen screen;
};

struct FrameCase {
    int kind, state, counter, frame; // frame -1: not drawn
};

// The counters sit at the edges where the frame changes. Moving switches at 10; attacking switches
// at 9 for kinds 0 and 3 but at 8 for kind 1, which is back on frame 2 at 16. Of the retreating
// enemies only kind 3 is drawn.
const FrameCase FrameCases[] = {
    {0, Moving, 9, 0},      {0, Moving, 10, 1},     {2, Moving, 19, 1},     {3, Moving, 0, 0},
    {0, Attacking, 8, 2},   {0, Attacking, 9, 3},   {0, Attacking, 17, 3},  {3, Attacking, 8, 2},
    {3, Attacking, 9, 3},   {1, Attacking, 7, 2},   {1, Attacking, 8, 3},   {1, Attacking, 16, 2},
    {2, Attacking, 79, 3},  {2, Attacking, 64, 2},  {3, Retreating, 10, 1}, {3, Retreating, 3, 0},
    {0, Retreating, 3, -1}, {1, Retreating, 3, -1}, {2, Retreating, 3, -1}, {0, Dying, 0, 0},
    {3, Dying, 15, 0},
};

TEST_F(DrawingTest, EachKindAndStateShowsItsFrame) {
    for (const FrameCase& c : FrameCases) {
        // The screen lasts for the whole test, so the previous case's block has to be wiped.
        std::memset(BackBits, TestScreen::FILL, 640 * 480);
        // A dying enemy's position is in 1/256 pixel, the other states' in whole pixels.
        int at = c.state == Dying ? 100 * 256 : 100;
        Enemy[2] = MakeEnemy(c.kind, c.state, at, at, 0, 0, c.counter);
        DrawEnemies();
        unsigned char expected =
            c.frame < 0 ? TestScreen::FILL : FrameColour(KindPage[c.kind], c.frame);
        EXPECT_EQ(screen.at(100, 100), expected)
            << "kind " << c.kind << " state " << c.state << " counter " << c.counter;
        // The frame's top left corner is at the enemy's position, so the pixel diagonally before
        // it stays untouched.
        EXPECT_EQ(screen.at(99, 99), TestScreen::FILL);
    }
}

// Slot 0 of kind 1 and slot 1 of kind 0, their 20 x 20 frames overlapping; which colour the
// overlap shows tells which was drawn later.
struct DepthCase {
    const char* what;
    EnemyRecord first, second;
    int overlapX, overlapY;
    int laterKind;
};

// The falling enemies need their rows brought to pixels before the comparison: 100 * 256 is 25600,
// which taken as it stands would sort below row 110 and cover the enemy there.
const DepthCase DepthCases[] = {
    {"lower is drawn later", MakeEnemy(1, Moving, 100, 110, 0, 0),
     MakeEnemy(0, Moving, 100, 100, 0, 0), 105, 115, 1},
    {"lower is drawn later, whatever the slot", MakeEnemy(1, Moving, 100, 100, 0, 0),
     MakeEnemy(0, Moving, 100, 110, 0, 0), 105, 115, 0},
    {"same row: further right is drawn later", MakeEnemy(1, Moving, 110, 100, 0, 0),
     MakeEnemy(0, Attacking, 100, 100, 0, 0), 115, 105, 1},
    {"same place: slot order", MakeEnemy(1, Moving, 100, 100, 0, 0),
     MakeEnemy(0, Moving, 100, 100, 0, 0), 105, 105, 0},
    {"a falling enemy higher up is covered", MakeEnemy(1, Moving, 100, 110, 0, 0),
     MakeEnemy(0, Dying, 100 * 256, 100 * 256, 0, 500), 105, 115, 1},
    {"a falling enemy lower down covers", MakeEnemy(1, Moving, 100, 100, 0, 0),
     MakeEnemy(0, Dying, 100 * 256, 110 * 256, 0, 500), 105, 115, 0},
};

TEST_F(DrawingTest, DepthOrderByPixelRowThenColumn) {
    for (const DepthCase& c : DepthCases) {
        std::memset(BackBits, TestScreen::FILL, 640 * 480);
        Enemy[0] = c.first;
        Enemy[1] = c.second;
        DrawEnemies();
        EXPECT_EQ(screen.at(c.overlapX, c.overlapY), FrameColour(KindPage[c.laterKind], 0))
            << c.what;
    }
}

// The inactive slot's row, 105, lies between the two active ones, so their order must hold across
// it. Row 115 is shared by both active frames and shows the lower one; row 102 lies only in kind
// 0's frame.
TEST_F(DrawingTest, InactiveSlotsTakePartInTheSortButAreNotDrawn) {
    Enemy[0] = MakeEnemy(1, Moving, 100, 110, 0, 0);
    Enemy[1] = MakeEnemy(0, Moving, 100, 100, 0, 0);
    Enemy[2] = MakeEnemy(2, Moving, 100, 105, 0, 0);
    Enemy[2].active = 0;
    DrawEnemies();
    EXPECT_EQ(screen.at(105, 115), FrameColour(3, 0));
    EXPECT_EQ(screen.at(105, 102), FrameColour(0, 0));
}

// Each DrawPlayer call advances the animation by one step, so nine calls show the firing frames
// and the tenth is back at frame 0 with firing cleared.
TEST_F(DrawingTest, FiringAnimationShowsFramesOneToThreeForThreeFramesEach) {
    Player.x = 300;
    Player.y = 200;
    DrawPlayer();
    EXPECT_EQ(screen.at(300, 200), FrameColour(1, 0));
    Player.firing = 1;
    const int frames[10] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 0};
    for (int frame : frames) {
        DrawPlayer();
        EXPECT_EQ(screen.at(300, 200), FrameColour(1, frame));
    }
    EXPECT_EQ(Player.firing, 0);
}

} // namespace
