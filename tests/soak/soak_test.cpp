// The game played by a bot for 100,000 frames, game after game. Every game runs in a child
// forked from this pristine process, so it starts from every start value a new process
// would have, in every subsystem. The child checks the pools after each frame and sends
// its findings and frame times back through a pipe.
#include "app/app.h"
#include "game/game.h"
#include "game/objects.h"
#include "platform/headless.h"
#include "tests/support/abilities.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

constexpr int TOTAL_FRAMES = 100000;
constexpr int GAME_FRAME_CAP = 30000;
constexpr int BLOCK = 1000;
constexpr int MAX_BLOCKS = GAME_FRAME_CAP / BLOCK;

struct GameResult {
    int frames;
    int lives;
    int score;
    int spawned;
    int shotDown;
    int maxEnemies;
    int maxBullets;
    int maxParticles;
    int minPlayerX;
    int maxPlayerX;
    int faults;
    char firstFault[160];
    // Microseconds per block of BLOCK frames (the first block without its first frame), and
    // the slowest single frame.
    double blockMicros[MAX_BLOCKS];
    double slowestFrame;
};

void Fault(GameResult& r, int frame, const char* what) {
    if (r.faults++ == 0) {
        std::snprintf(r.firstFault, sizeof r.firstFault, "frame %d: %s", frame, what);
    }
}

// The pools after a frame: live objects hold values the game can produce.
void CheckPools(GameResult& r, int frame, bool everyParticle) {
    int enemies = 0;
    for (const EnemyRecord& e : Enemy) {
        if (!e.active) {
            continue;
        }
        enemies += 1;
        if (e.kind > 3 || e.state > Retreating || e.counter > 80) {
            Fault(r, frame, "enemy kind, state or counter out of range");
        }
        if (e.hitPoints != 0 && e.hitPoints != 50 && e.hitPoints != 100) {
            Fault(r, frame, "enemy hit points");
        }
        if (e.state == Dying && (e.y >> 8) > 480) {
            Fault(r, frame, "fallen enemy still active");
        }
    }
    int bullets = 0;
    for (const BulletRecord& b : Bullet) {
        if (!b.active) {
            continue;
        }
        bullets += 1;
        if (b.angle >= 360 || b.x < 0 || b.x > 640 * 256 || b.y < 0 || b.y > 480 * 256) {
            Fault(r, frame, "bullet angle or position");
        }
    }
    r.maxEnemies = std::max(r.maxEnemies, enemies);
    r.maxBullets = std::max(r.maxBullets, bullets);
    if (!everyParticle) {
        return;
    }
    int particles = 0;
    for (const ParticleRecord& p : Particle) {
        if (!p.active) {
            continue;
        }
        particles += 1;
        if ((p.y >> 8) > 480) {
            Fault(r, frame, "particle below the screen still active");
        }
    }
    r.maxParticles = std::max(r.maxParticles, particles);
    // The slot maps the game keeps as it takes and frees slots, against maps made afresh.
    static SlotMap<BULLET_COUNT> bulletSlots;
    static SlotMap<PARTICLE_COUNT> particleSlots;
    RebuildSlotMap(bulletSlots, Bullet);
    RebuildSlotMap(particleSlots, Particle);
    if (std::memcmp(&bulletSlots, &BulletSlots, sizeof bulletSlots) != 0 ||
        std::memcmp(&particleSlots, &ParticleSlots, sizeof particleSlots) != 0) {
        Fault(r, frame, "slot map differs from the active flags");
    }
}

// Moves and clicks like a restless player: holds keys for a while, keeps the figure near
// the screen, and mostly clicks on an enemy. A runaway game holds A to walk the figure far
// off the screen and around the signed 16-bit range.
class Bot {
public:
    Bot(unsigned seed, bool runaway) : random_(seed), runaway_(runaway) {}

    void Act() {
        if (runaway_) {
            if (!held_[1]) {
                HeadlessKeyDown('A');
                held_[1] = true;
            }
        } else if (--holdFrames_ <= 0) {
            ChangeKeys();
        }
        if (pressed_ && --pressFrames_ <= 0) {
            HeadlessLeftUp();
            pressed_ = false;
        }
        if (Chance(6)) {
            Aim();
        }
        if (!pressed_ && Chance(8)) {
            HeadlessLeftDown();
            pressed_ = true;
            // 0 frames: pressed and released in the same frame; sometimes a second click
            // follows before the game sees the first.
            pressFrames_ = Pick(0, 4);
            if (pressFrames_ == 0) {
                HeadlessLeftUp();
                pressed_ = false;
                if (Chance(10)) {
                    HeadlessLeftDown();
                    HeadlessLeftUp();
                }
            }
        }
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(int oneIn) { return Pick(1, oneIn) == 1; }

    void Hold(int key, bool down) {
        bool& held = held_[key == 'W' ? 0 : key == 'A' ? 1 : key == 'S' ? 2 : 3];
        if (down != held) {
            down ? HeadlessKeyDown(key) : HeadlessKeyUp(key);
            held = down;
        }
    }

    void ChangeKeys() {
        holdFrames_ = Pick(5, 90);
        bool up = Chance(3), down = Chance(3), left = Chance(3), right = Chance(3);
        // Steer back when the figure has wandered off the screen.
        if (Player.x < 300) {
            left = false, right = true;
        } else if (Player.x > 600) {
            left = true, right = false;
        }
        if (Player.y < 0) {
            up = false, down = true;
        } else if (Player.y > 400) {
            up = true, down = false;
        }
        Hold('W', up);
        Hold('S', down);
        Hold('A', left);
        Hold('D', right);
    }

    void Aim() {
        int live[ENEMY_COUNT];
        int n = 0;
        for (int i = 0; i < ENEMY_COUNT; ++i) {
            if (Enemy[i].active) {
                live[n++] = i;
            }
        }
        if (n > 0 && !Chance(5)) {
            const EnemyRecord& e = Enemy[live[Pick(0, n - 1)]];
            int x = e.state == Dying ? e.x >> 8 : e.x;
            int y = e.state == Dying ? e.y >> 8 : e.y;
            HeadlessMouseMove(std::clamp(x + Pick(15, 46), 0, 639),
                              std::clamp(y + Pick(-4, 51), 0, 479));
        } else {
            HeadlessMouseMove(Pick(0, 639), Pick(0, 479));
        }
    }

    std::mt19937 random_;
    bool runaway_;
    bool held_[4] = {};
    int holdFrames_ = 0;
    bool pressed_ = false;
    int pressFrames_ = 0;
};

// One whole run of the program on the headless backend. The bot acts after every flip, so
// its messages are pumped at the top of the next frame, and a frame budget ends the game
// with a release of Esc the way a player would.
void PlayOneGame(unsigned seed, bool runaway, int frameBudget, GameResult& r) {
    Bot bot(seed, runaway);
    r.minPlayerX = r.maxPlayerX = Player.x;
    std::uint32_t lastSpawn = 0;
    int lastScore = 0;
    auto lastFrameEnd = std::chrono::steady_clock::now();
    auto quit = [] {
        HeadlessKeyDown(VK_ESCAPE);
        HeadlessKeyUp(VK_ESCAPE);
    };
    // The release is pumped in the frame after the one that posts it, so that the game
    // composes exactly frameBudget frames.
    if (frameBudget < 2) {
        quit();
    }
    HeadlessSetFrameHook([&](int index) {
        r.frames = index + 1;
        if (r.frames > 1) {
            r.spawned += LastSpawnTime != lastSpawn ? 1 : 0;
        }
        lastSpawn = LastSpawnTime;
        r.shotDown += Score != lastScore ? 1 : 0;
        lastScore = Score;
        r.minPlayerX = std::min<int>(r.minPlayerX, Player.x);
        r.maxPlayerX = std::max<int>(r.maxPlayerX, Player.x);
        CheckPools(r, r.frames, r.frames % 16 == 0);
        // From the end of one frame to the end of the next; the first frame also holds the
        // start-up and is left out.
        auto now = std::chrono::steady_clock::now();
        double micros = std::chrono::duration<double, std::micro>(now - lastFrameEnd).count();
        lastFrameEnd = now;
        if (r.frames > 1 && (r.frames - 1) / BLOCK < MAX_BLOCKS) {
            r.blockMicros[(r.frames - 1) / BLOCK] += micros;
            r.slowestFrame = std::max(r.slowestFrame, micros);
        }
        if (r.frames == frameBudget - 1) {
            quit();
        }
        bot.Act();
    });
    RunWinMain();
    CheckPools(r, r.frames, true);
    r.lives = Lives;
    r.score = Score;
}

GameResult PlayInChild(unsigned seed, bool runaway, int frameBudget) {
#if defined(_WIN32)
    (void)seed, (void)runaway, (void)frameBudget, (void)PlayOneGame;
    return {};
#else
    int channel[2];
    EXPECT_EQ(pipe(channel), 0);
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        GameResult r{};
        PlayOneGame(seed, runaway, frameBudget, r);
        if (HeadlessPresentedFrames() != r.frames) {
            Fault(r, r.frames, "presented frames differ from composed ones");
        }
        const char* bytes = reinterpret_cast<const char*>(&r);
        for (std::size_t sent = 0; sent < sizeof r;) {
            ssize_t n = write(channel[1], bytes + sent, sizeof r - sent);
            if (n <= 0) {
                _exit(3);
            }
            sent += std::size_t(n);
        }
        _exit(0);
    }
    close(channel[1]);
    GameResult r{};
    char* bytes = reinterpret_cast<char*>(&r);
    std::size_t got = 0;
    while (got < sizeof r) {
        ssize_t n = read(channel[0], bytes + got, sizeof r - got);
        if (n <= 0) {
            break;
        }
        got += std::size_t(n);
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "game " << seed << " died, status " << status;
    EXPECT_EQ(got, sizeof r) << "game " << seed << " sent no result";
    return r;
#endif
}

TEST(SoakTest, BotPlaysAHundredThousandFramesGameAfterGame) {
    SKIP_WITHOUT(Fork);
    TempDirectory dir;
    CopyDataDirectoryHere();
    auto start = std::chrono::steady_clock::now();
    int total = 0;
    int games = 0;
    int wrapped = 0;
    std::vector<double> firstBlocks, lastBlocks;
    while (total < TOTAL_FRAMES) {
        bool runaway = games == 1;
        int budget = std::min(GAME_FRAME_CAP, TOTAL_FRAMES - total);
        GameResult r = PlayInChild(1000u + unsigned(games), runaway, budget);
        if (r.frames == 0) {
            break;
        }
        games += 1;
        total += r.frames;
        EXPECT_EQ(r.faults, 0) << "game " << games << ": " << r.firstFault;
        EXPECT_LE(r.maxEnemies, ENEMY_COUNT);
        EXPECT_LE(r.maxBullets, BULLET_COUNT);
        EXPECT_LE(r.maxParticles, PARTICLE_COUNT);
        EXPECT_TRUE(r.lives <= 0 || r.frames == budget) << "game " << games;
        wrapped += r.maxPlayerX - r.minPlayerX > 60000 ? 1 : 0;
        int blocks = r.frames / BLOCK;
        std::printf("game %2d: %5d frames, lives %3d, score %5d, %3d spawned, %3d shot down, "
                    "most alive %d enemies %4d bullets %5d particles, x %d..%d\n",
                    games, r.frames, r.lives, r.score, r.spawned, r.shotDown, r.maxEnemies,
                    r.maxBullets, r.maxParticles, r.minPlayerX, r.maxPlayerX);
        if (blocks >= 2) {
            double first = r.blockMicros[0] / (BLOCK - 1);
            double last = r.blockMicros[blocks - 1] / BLOCK;
            double most = first;
            for (int b = 1; b < blocks; ++b) {
                most = std::max(most, r.blockMicros[b] / BLOCK);
            }
            firstBlocks.push_back(first);
            lastBlocks.push_back(last);
            std::printf("         mean frame time per %d frames: first %.1f us, last %.1f us, "
                        "most %.1f us; slowest frame %.0f us\n",
                        BLOCK, first, last, most, r.slowestFrame);
        }
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) {
            sum += x;
        }
        return v.empty() ? 0.0 : sum / double(v.size());
    };
    std::printf("soak: %d frames in %d games, %.1f s; mean frame time of the first %d frames "
                "of a game %.1f us, of its last %d %.1f us\n",
                total, games, seconds, BLOCK, mean(firstBlocks), BLOCK, mean(lastBlocks));
    EXPECT_EQ(total, TOTAL_FRAMES);
    EXPECT_GE(games, 2);
    EXPECT_EQ(wrapped, 1) << "the runaway game walks the figure around the 16-bit range";
}

} // namespace
