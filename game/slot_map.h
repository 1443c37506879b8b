// Which slots of a pool are taken, kept beside the pool's active flags: one bit per slot and
// one bit per 64 slots that are all taken, so that the lowest free slot at or after any slot
// is found in a few word tests instead of a walk over the records. All bits 0 is an empty
// pool, which is how the pools start.
#pragma once

#include <bit>
#include <cstdint>

template <int SLOTS> struct SlotMap {
    static constexpr int WORDS = (SLOTS + 63) / 64;
    static constexpr int GROUPS = (WORDS + 63) / 64;
    std::uint64_t taken[WORDS];
    std::uint64_t fullWords[GROUPS];
};

// The bits of word w (of n bits in all) that stand for something: the last word may be short.
constexpr std::uint64_t UsedBits(int w, int n) {
    int left = n - w * 64;
    return left >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
}

template <int SLOTS> void TakeSlot(SlotMap<SLOTS>& map, int slot) {
    int w = slot >> 6;
    map.taken[w] |= std::uint64_t{1} << (slot & 63);
    if (map.taken[w] == UsedBits(w, SLOTS)) {
        map.fullWords[w >> 6] |= std::uint64_t{1} << (w & 63);
    }
}

template <int SLOTS> void FreeSlot(SlotMap<SLOTS>& map, int slot) {
    int w = slot >> 6;
    map.taken[w] &= ~(std::uint64_t{1} << (slot & 63));
    map.fullWords[w >> 6] &= ~(std::uint64_t{1} << (w & 63));
}

// The lowest free slot at or after from; SLOTS when there is none.
template <int SLOTS> int LowestFreeSlot(const SlotMap<SLOTS>& map, int from) {
    using Map = SlotMap<SLOTS>;
    if (from >= SLOTS) {
        return SLOTS;
    }
    int w = from >> 6;
    std::uint64_t free = ~map.taken[w] & UsedBits(w, SLOTS) & (~std::uint64_t{0} << (from & 63));
    if (free != 0) {
        return w * 64 + std::countr_zero(free);
    }
    // The next word with a free slot, from the words that are not full.
    for (int next = w + 1; next < Map::WORDS;) {
        int g = next >> 6;
        std::uint64_t open =
            ~map.fullWords[g] & UsedBits(g, Map::WORDS) & (~std::uint64_t{0} << (next & 63));
        if (open != 0) {
            int word = g * 64 + std::countr_zero(open);
            return word * 64 + std::countr_zero(~map.taken[word]);
        }
        next = (g + 1) * 64;
    }
    return SLOTS;
}

// Takes the lowest count free slots (fewer when the pool has fewer) and lists them in slots in
// ascending order; returns how many it took. Word by word, so that each slot costs a few
// operations on a register rather than a search.
template <int SLOTS> int TakeLowestFreeSlots(SlotMap<SLOTS>& map, int count, int* slots) {
    int n = 0;
    for (int slot = LowestFreeSlot(map, 0); n < count && slot < SLOTS;) {
        int w = slot >> 6;
        std::uint64_t free = ~map.taken[w] & UsedBits(w, SLOTS);
        std::uint64_t took = 0;
        for (; free != 0 && n < count; free &= free - 1) {
            slots[n++] = w * 64 + std::countr_zero(free);
            took |= free & -free;
        }
        map.taken[w] |= took;
        if (map.taken[w] == UsedBits(w, SLOTS)) {
            map.fullWords[w >> 6] |= std::uint64_t{1} << (w & 63);
        }
        slot = LowestFreeSlot(map, (w + 1) * 64);
    }
    return n;
}

// Makes the map agree with the pool's active flags again, after they were written directly.
template <int SLOTS, typename Record>
void RebuildSlotMap(SlotMap<SLOTS>& map, const Record (&pool)[SLOTS]) {
    map = {};
    for (int slot = 0; slot < SLOTS; ++slot) {
        if (pool[slot].active) {
            TakeSlot(map, slot);
        }
    }
}
