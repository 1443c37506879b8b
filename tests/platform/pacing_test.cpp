// The one wait for a deadline, on a clock the test moves: it sleeps to the deadline less the
// clock's spin, sleeps again when woken early, and spends only the spin yielding.
#include "platform/pacing.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct FakeClock {
    std::int64_t now = 0;
    // How far each sleep ends from what it was asked for: late above 0; below 0, that much
    // early where the sleep is longer than that, as a sleeper that rounds to coarse ticks.
    std::int64_t wakeOff = 0;
    std::vector<std::int64_t> sleeps;
    int yields = 0;
};

FakeClock Fake;

SleepingClock Sleeper(std::int64_t spin) {
    return SleepingClock{[] { return Fake.now; },
                         [](std::int64_t ns) {
                             Fake.sleeps.push_back(ns);
                             bool early = Fake.wakeOff < 0 && ns <= -Fake.wakeOff;
                             Fake.now += early ? ns : ns + Fake.wakeOff;
                         },
                         [] {
                             Fake.yields += 1;
                             Fake.now += 1'000;
                         },
                         spin};
}

TEST(PacingTest, TheWaitSleepsToTheDeadlineAndSpinsAtMostItsSpin) {
    struct Case {
        const char* what;
        std::int64_t wakeOff;
        std::int64_t spin;
        std::size_t sleeps;
        int mostYields;
    };
    const Case cases[] = {
        {"on time, no spin", 0, 0, 1, 0},
        {"late, no spin", 700'000, 0, 1, 0},
        {"early: sleeps again", -4'000'000, 0, 2, 0},
        {"on time, a short spin", 0, 50'000, 1, 50},
        {"late past the spin", 200'000, 50'000, 1, 0},
    };
    for (const Case& c : cases) {
        Fake = FakeClock{};
        Fake.wakeOff = c.wakeOff;
        const std::int64_t deadline = 10'000'000;
        SleepThenSpin(deadline, Sleeper(c.spin));
        EXPECT_GE(Fake.now, deadline) << c.what;
        EXPECT_EQ(Fake.sleeps.size(), c.sleeps) << c.what;
        EXPECT_LE(Fake.yields, c.mostYields) << c.what;
        EXPECT_EQ(Fake.sleeps.front(), deadline - c.spin) << c.what;
    }
}

TEST(PacingTest, APassedDeadlineReturnsAtOnce) {
    Fake = FakeClock{};
    Fake.now = 20'000'000;
    SleepThenSpin(10'000'000, Sleeper(50'000));
    EXPECT_TRUE(Fake.sleeps.empty());
    EXPECT_EQ(Fake.yields, 0);
    EXPECT_EQ(Fake.now, 20'000'000);
}

} // namespace
