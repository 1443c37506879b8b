#include "game/objects.h"
#include "game/slot_map.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// The lowest free slot at or after from, the way the pools were first searched.
int ScanForFree(const std::vector<bool>& taken, int from) {
    int slot = from;
    while (slot < static_cast<int>(taken.size()) && taken[slot]) {
        ++slot;
    }
    return slot < static_cast<int>(taken.size()) ? slot : static_cast<int>(taken.size());
}

// Takes and frees slots at random, in runs that fill the map nearly or wholly and empty it
// again, and after every step compares the map's answer with a scan from several slots:
// word and group edges, the short last word, and a full map.
template <int SLOTS> void CheckAgainstScan(unsigned seed) {
    static SlotMap<SLOTS> map;
    map = {};
    std::vector<bool> taken(SLOTS);
    std::mt19937 random(seed);
    const int froms[] = {0, 1, 63, 64, 65, SLOTS / 2, SLOTS - 65, SLOTS - 1, SLOTS};
    for (int step = 0; step < 4000; ++step) {
        // Phases of filling (mostly takes, by lowest free slot like a burst) and emptying.
        bool filling = (step / 500) % 2 == 0;
        int slot = static_cast<int>(random() % SLOTS);
        if (filling) {
            slot = LowestFreeSlot(map, static_cast<int>(random() % 3 == 0 ? slot : 0));
            if (slot < SLOTS) {
                TakeSlot(map, slot);
                taken[slot] = true;
            }
        } else if (taken[slot]) {
            FreeSlot(map, slot);
            taken[slot] = false;
        }
        for (int from : froms) {
            if (from >= 0) {
                ASSERT_EQ(LowestFreeSlot(map, from), ScanForFree(taken, from))
                    << SLOTS << " slots, step " << step << ", from " << from;
            }
        }
    }
}

TEST(SlotMapTest, LowestFreeSlotMatchesAScanFromSlot0) {
    CheckAgainstScan<1>(1);
    CheckAgainstScan<64>(2);
    CheckAgainstScan<130>(3);
    CheckAgainstScan<64 * 64 + 5>(4);
    CheckAgainstScan<BULLET_COUNT>(5);
}

TEST(SlotMapTest, FullAndEmptyPoolsOfEverySize) {
    SlotMap<130> map = {};
    EXPECT_EQ(LowestFreeSlot(map, 0), 0);
    for (int slot = 0; slot < 130; ++slot) {
        TakeSlot(map, slot);
    }
    EXPECT_EQ(LowestFreeSlot(map, 0), 130);
    FreeSlot(map, 129);
    EXPECT_EQ(LowestFreeSlot(map, 0), 129);
    EXPECT_EQ(LowestFreeSlot(map, 130), 130);
}

TEST(SlotMapTest, RebuildFollowsTheActiveFlags) {
    for (int slot = 0; slot < PARTICLE_COUNT; slot += 3) {
        Particle[slot].active = 1;
    }
    Particle[1].active = 1;
    RebuildFreeSlots();
    EXPECT_EQ(LowestFreeSlot(ParticleSlots, 0), 2);
    EXPECT_EQ(LowestFreeSlot(ParticleSlots, 3), 4);
    EXPECT_EQ(LowestFreeSlot(BulletSlots, 0), 0);
}

} // namespace
