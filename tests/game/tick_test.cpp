/*
 * Runs whole ticks through GameTick, with input and time supplied by the headless platform, and
 * calls PlayerShoot directly where only the hit matters. Key and mouse events take effect only
 * after PumpMessages, so a test queues them, pumps and then ticks. Together the tests pin down the
 * order of work inside a tick as well as its results.
 */
#include "app/input.h"
#include "game/game.h"
#include "platform/headless.h"
#include "tests/game/game_fixture.h"

namespace {

class TickTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CreateGameWindow();
        HeadlessSetTime(5000);
        // Level with the clock, so no enemy spawns until a test advances the time by more than
        // 1000.
        LastSpawnTime = 5000;
    }
};

// The click rectangle of an enemy at (100, 200) is x 119 to 142, y 200 to 247.
constexpr int CLICK_X = 130;
constexpr int CLICK_Y = 220;

TEST_F(TickTest, ClickOnNothingPlaysTheFiringAnimationAndDrawsNoNumber) {
    LeftButton = 2;
    MouseX = CLICK_X;
    MouseY = CLICK_Y;
    GameTick();
    EXPECT_EQ(RandomState, 1u);
    EXPECT_EQ(LeftButton, 0);
    EXPECT_EQ(Player.firing, 1);
    EXPECT_EQ(Player.fireCounter, 1);
    // Nine frames in all, from the frame of the click.
    for (int frame = 2; frame <= 9; ++frame) {
        GameTick();
    }
    EXPECT_EQ(Player.firing, 0);
    EXPECT_EQ(Player.fireCounter, 0);
    EXPECT_EQ(ActiveParticles(), 0);
}

// The click (130, 220) lies in the rectangle of slot 1, x 119 to 142, and in that of slot 3, x 114
// to 137 and y 190 to 237. Each hit costs 50 hit points, pushes the enemy 5 pixels left and draws
// 200 numbers for its burst.
TEST_F(TickTest, ClickOverTwoOverlappingEnemiesHitsBothWithTwoBursts) {
    Enemy[1] = MakeEnemy(0, Moving, 100, 200, 300, 300);
    Enemy[3] = MakeEnemy(2, Attacking, 95, 190, 95, 190);
    Enemy[4] = MakeEnemy(1, Moving, 300, 200, 300, 300);
    PlayerShoot(CLICK_X, CLICK_Y);
    EXPECT_EQ(Enemy[1].x, 95);
    EXPECT_EQ(Enemy[1].hitPoints, 50);
    EXPECT_EQ(Enemy[3].x, 90);
    EXPECT_EQ(Enemy[3].hitPoints, 50);
    EXPECT_EQ(Enemy[4].x, 300);
    EXPECT_EQ(Enemy[4].hitPoints, 100);
    EXPECT_EQ(ActiveParticles(), 200);
    EXPECT_EQ(Particle[199].x, CLICK_X * 256);
    EXPECT_EQ(Particle[199].y, CLICK_Y * 256);
    EXPECT_EQ(DrawsBetween(1, RandomState), 400);
}

TEST_F(TickTest, ThirdHitShootsDownAndScoresByKind) {
    const int points[4] = {100, 150, 200, 0};
    for (int kind = 0; kind < 4; ++kind) {
        Score = 1000;
        EnemyRecord& e = Enemy[0] = MakeEnemy(kind, Moving, 100, 200, 300, 300);
        PlayerShoot(CLICK_X, CLICK_Y);
        PlayerShoot(CLICK_X - 5, CLICK_Y);
        EXPECT_EQ(e.state, Moving);
        EXPECT_EQ(Score, 1000);
        // Two hits have brought the hit points from 100 to 0, yet only this third one shoots the
        // enemy down. Its x, 100 - 3 * 5 = 85, is then stored in 1/256 pixel.
        PlayerShoot(CLICK_X - 10, CLICK_Y);
        EXPECT_EQ(Score, 1000 + points[kind]) << kind;
        EXPECT_EQ(e.state, Dying);
        EXPECT_EQ(e.x, 85 * 256);
        EXPECT_EQ(e.y, 200 * 256);
        EXPECT_EQ(e.targetY, 500);
    }
}

TEST_F(TickTest, FallingEnemyTakesNoClicks) {
    // Shot down at (85, 200): stored (21760, 51200) in fixed point.
    EnemyRecord& e = Enemy[0] = MakeEnemy(0, Dying, 85 * 256, 200 * 256, 0, 500);
    e.hitPoints = 0;
    // The first click fits the enemy's place on the screen, (85, 200); the second fits its stored
    // numbers read as pixels, 21760 + 19 = 21779.
    for (auto click : {std::pair{115, 220}, std::pair{21779, 51210}, std::pair{30, 20}}) {
        PlayerShoot(click.first, click.second);
    }
    EXPECT_EQ(e.x, 85 * 256);
    EXPECT_EQ(RandomState, 1u);
    EXPECT_EQ(ActiveParticles(), 0);
    EXPECT_EQ(Score, 0);
}

TEST_F(TickTest, CompletedClickIsConsumedInTheNextTickAndASecondBeforeItIsLost) {
    Enemy[0] = MakeEnemy(0, Attacking, 100, 200, 100, 200);
    HeadlessMouseMove(CLICK_X, CLICK_Y);
    HeadlessLeftDown();
    HeadlessLeftUp();
    HeadlessLeftDown();
    HeadlessLeftUp();
    PumpMessages();
    // The button holds a state and not a count, so two clicks before a tick leave the same 2 as
    // one.
    EXPECT_EQ(LeftButton, 2);
    GameTick();
    EXPECT_EQ(LeftButton, 0);
    EXPECT_EQ(Enemy[0].hitPoints, 50);
    GameTick();
    EXPECT_EQ(Enemy[0].hitPoints, 50);
}

struct KeysCase {
    const char* keys;
    int dx, dy;
};

const KeysCase KeysCases[] = {
    {"W", 0, -2}, {"S", 0, 2},  {"A", -2, 0},  {"D", 2, 0},
    {"WS", 0, 0}, {"AD", 0, 0}, {"WD", 2, -2}, {"WASD", 0, 0},
};

TEST_F(TickTest, KeysMoveTheFigureTwoPixelsEachAndOppositesCancel) {
    for (const KeysCase& c : KeysCases) {
        for (const char* k = c.keys; *k; ++k) {
            HeadlessKeyDown(*k);
        }
        PumpMessages();
        Player.x = 550;
        Player.y = 200;
        GameTick();
        EXPECT_EQ(Player.x, 550 + c.dx) << c.keys;
        EXPECT_EQ(Player.y, 200 + c.dy) << c.keys;
        for (const char* k = c.keys; *k; ++k) {
            HeadlessKeyUp(*k);
        }
        // Releases must be pumped too, or this case's keys would still be held in the next.
        PumpMessages();
    }
}

TEST_F(TickTest, FigureLeavesTheScreenAndWrapsAsSigned16Bit) {
    HeadlessKeyDown('W');
    PumpMessages();
    for (int frame = 0; frame < 150; ++frame) {
        GameTick();
    }
    EXPECT_EQ(Player.y, -100);
    HeadlessKeyUp('W');
    HeadlessKeyDown('D');
    PumpMessages();
    Player.x = 32766;
    GameTick();
    EXPECT_EQ(Player.x, -32768);
}

TEST_F(TickTest, SpawnTimerNeedsMoreThanASecondAndSurvivesTheClockWrap) {
    HeadlessSetTime(0xFFFFFF00u);
    LastSpawnTime = 0xFFFFFF00u;
    // Only 256 milliseconds remain before the 32-bit clock wraps, so it now reads 744. The
    // unsigned difference is still 1000, which is not yet more than a second.
    HeadlessAdvanceTime(1000);
    GameTick();
    EXPECT_EQ(Enemy[0].active, 0);
    HeadlessAdvanceTime(1);
    ASSERT_LT(HeadlessTime(), 0xFFFFFF00u);
    GameTick();
    EXPECT_EQ(Enemy[0].active, 1);
    EXPECT_EQ(LastSpawnTime, HeadlessTime());
    HeadlessAdvanceTime(1001);
    GameTick();
    EXPECT_EQ(Enemy[1].active, 1);
}

TEST_F(TickTest, WithFiveAliveTheTimerStillRestarts) {
    for (EnemyRecord& e : Enemy) {
        e = MakeEnemy(0, Attacking, 100, 100, 100, 100);
    }
    HeadlessAdvanceTime(1001);
    std::uint32_t before = RandomState;
    GameTick();
    EXPECT_EQ(LastSpawnTime, HeadlessTime());
    // The one draw belongs to the failed spawn: these enemies are in the first frame of their stop
    // and do not fire.
    EXPECT_EQ(DrawsBetween(before, RandomState), 1);
}

TEST_F(TickTest, EnemiesFireAtThePreviousPositionAndBulletsMeetTheNewOne) {
    // A kind-0 enemy in its last frame of a stop fires in this tick; the bullet moves once.
    Enemy[0] = MakeEnemy(0, Attacking, 100, 100, 100, 100, 17);
    // The target (550 + 31, 200 + 31) uses the player's y before this tick's move to 202, so
    // enemies must act before the player moves.
    int aim = AimAngle(161, 119, 581, 231);
    HeadlessKeyDown('S');
    PumpMessages();
    GameTick();
    EXPECT_EQ(Player.y, 202);
    ASSERT_EQ(ActiveBullets(), 1);
    EXPECT_EQ(Bullet[0].angle, aim);
    int x = 161 * 256;
    int y = 119 * 256;
    StepAlongAngle(&x, &y, aim, 512);
    EXPECT_EQ(Bullet[0].x, x);
    EXPECT_EQ(Bullet[0].y, y);
}

} // namespace
