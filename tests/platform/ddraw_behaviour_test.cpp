// The DirectDraw behaviours the game relies on, and those of the calls around them, as one
// table: each case reaches a state with the calls the game makes, makes one call, and checks
// its answer and the effect that matters. It uses only platform/ddraw.h and the harness, so
// that the same table can run against another implementation of the interfaces.
#include "tests/platform/ddraw_harness.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Where the display stands when the call is made. Up to Chain each state builds on the one
// before; the later ones are branches of Chain.
enum class State {
    Fresh,
    Created,
    Exclusive,
    ModeSet,
    // The primary surface and its back buffer exist, and the back buffer already holds the test
    // pattern. The states after this one start from the same point.
    Chain,
    Paletted,
    BackLocked,
    Flipped,
    Lost,
    // The back pointer is kept in this state, so that cases can call through a surface whose chain
    // is gone.
    PrimaryReleased,
    ObjectReleased,
};

// One value stands for one call, or for a short fixed sequence where a palette has to be made
// before it can be set. Call turns the value into the real calls.
enum class Op {
    Create,
    CreateWithoutPointer,
    SetExclusive,
    SetExclusiveWithoutWindow,
    SetMode,
    SetOtherMode,
    CreateChain,
    GetBack,
    LockPrimary,
    LockBackWaiting,
    LockBackNotWaiting,
    UnlockBack,
    Flip,
    FlipBack,
    CreatePalette,
    SetPalettePrimary,
    SetOwnEndsPalettePrimary,
    SetPaletteBack,
    ReleasePalette,
    ReleasePrimary,
    ReleaseObject,
};

// What else must hold after a call that succeeded.
enum class Effect {
    // Rows that expect an error use this, as there is nothing to look at after a refused call.
    None,
    ObjectMade,
    PrimaryMade,
    SameBack,
    SurfaceAddress,
    FrameShown,
    EndsFixed,
    EndsOwn,
};

// Game: the game relies on the answer. Api: a call the game does not make this way, answered
// as the interface documents it. Emulated: a call through a released object or with a null
// out-pointer, which only the emulation answers; elsewhere it may touch freed memory or
// write through the null pointer.
enum class Kind { Game, Api, Emulated };

// One row of the table. Reach uses state, Call uses op, and the test compares the result with
// answer before it lets CheckEffect look at effect.
struct Case {
    const char* name;
    State state;
    Op op;
    long answer; // the HRESULT, or the count a Release returns
    Effect effect;
    Kind kind;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

constexpr DWORD GAME_LEVEL = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT;
constexpr int PIXELS = 640 * 480;

// A palette whose ends differ from the display's own black and white.
void Colours(PALETTEENTRY (&entries)[256]) {
    for (int i = 0; i < 256; ++i) {
        // Entry 0 becomes (0, 255, 0) and entry 255 becomes (255, 0, 127). Green differs from the
        // display's black and white at both ends, so CheckEffect can tell whose ends are shown.
        entries[i] = {BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
    }
}

// What one case holds. Reach fills object, primary and back, while Call puts new results in second
// and made, so that the earlier pointers survive for comparison and clean-up.
struct Objects {
    LPDIRECTDRAW object = nullptr;
    LPDIRECTDRAW second = nullptr;
    LPDIRECTDRAWSURFACE primary = nullptr;
    LPDIRECTDRAWSURFACE back = nullptr;
    LPDIRECTDRAWSURFACE made = nullptr;
    LPDIRECTDRAWPALETTE palette = nullptr;
    // Set once the last reference is gone, so that ReleaseAll does not release the object a second
    // time. The pointer itself stays, because some cases call through it.
    bool objectReleased = false;
    DDSURFACEDESC locked{};
};

DDSURFACEDESC Description() {
    DDSURFACEDESC desc{};
    // DirectDraw tells the version of the structure by dwSize, so it must be set before the
    // description is passed to a call.
    desc.dwSize = sizeof desc;
    return desc;
}

HRESULT CreateChain(LPDIRECTDRAW object, LPDIRECTDRAWSURFACE* primary) {
    DDSURFACEDESC desc = Description();
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    // One back buffer makes a chain of two surfaces, which is what Flip exchanges.
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps =
        DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY;
    return object->CreateSurface(&desc, primary, nullptr);
}

HRESULT GetBack(LPDIRECTDRAWSURFACE primary, LPDIRECTDRAWSURFACE* back) {
    DDSCAPS caps{};
    // The back buffer was created together with the primary, so it is asked for by its capability
    // and not created by a call of its own.
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    return primary->GetAttachedSurface(&caps, back);
}

// Colour 7 in the first pixel and 9 in the last of the back buffer, the rest as it was.
void DrawPattern(LPDIRECTDRAWSURFACE back) {
    DDSURFACEDESC desc = Description();
    ASSERT_EQ(back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    auto* bits = static_cast<unsigned char*>(desc.lpSurface);
    for (int y = 0; y < 480; ++y) {
        // Each row starts lPitch bytes after the one before, which may be more than 640. All
        // visible pixels are cleared to 0 first, which lets CheckEffect expect 0 in the pixel next
        // to the first mark.
        std::fill_n(bits + y * desc.lPitch, 640, 0);
    }
    bits[0] = 7;
    // The two marks sit in opposite corners, so a frame copied with the wrong pitch loses the
    // second one. With a pitch of 704 its offset is 479 * 704 + 639 = 337855.
    bits[479 * desc.lPitch + 639] = 9;
    ASSERT_EQ(back->Unlock(nullptr), DD_OK);
}

HRESULT CreateAndSetPalette(Objects& d, DWORD flags) {
    PALETTEENTRY entries[256];
    Colours(entries);
    HRESULT made = d.object->CreatePalette(flags, entries, &d.palette, nullptr);
    // A failed creation is returned as it is and SetPalette is not called, so the caller sees the
    // first error.
    return made != DD_OK ? made : d.primary->SetPalette(d.palette);
}

// The calls that bring a new display to the state, each as the game makes it.
void Reach(State state, Objects& d) {
    // The early returns make the states cumulative: each one stops after its own call, and the
    // order of the calls matters because SetDisplayMode and CreateSurface are refused without a
    // cooperative level. A failed assertion or a skip leaves only this function, so the test has
    // to check for both afterwards.
    if (state == State::Fresh) {
        return;
    }
    ASSERT_EQ(DirectDrawCreate(nullptr, &d.object, nullptr), DD_OK);
    if (state == State::Created) {
        return;
    }
    ASSERT_EQ(d.object->SetCooperativeLevel(HarnessWindow(), GAME_LEVEL), DD_OK);
    if (state == State::Exclusive) {
        return;
    }
    ASSERT_EQ(d.object->SetDisplayMode(640, 480, 8), DD_OK);
    if (state == State::ModeSet) {
        return;
    }
    ASSERT_EQ(CreateChain(d.object, &d.primary), DD_OK);
    ASSERT_EQ(GetBack(d.primary, &d.back), DD_OK);
    DrawPattern(d.back);
    switch (state) {
    case State::Paletted:
        ASSERT_EQ(CreateAndSetPalette(d, DDPCAPS_8BIT), DD_OK);
        break;
    case State::BackLocked:
        d.locked = Description();
        // The lock is left open on purpose, as the cases of this state need a surface that is
        // still locked.
        ASSERT_EQ(d.back->Lock(nullptr, &d.locked, DDLOCK_WAIT, nullptr), DD_OK);
        break;
    case State::Flipped:
        // No lock follows the flip here, so the next call meets a flip that may still be under
        // way.
        ASSERT_EQ(d.primary->Flip(nullptr, 0), DD_OK);
        break;
    case State::Lost:
        if (!HarnessLoseSurfaces()) {
            GTEST_SKIP() << "the implementation cannot lose its surfaces on request";
        }
        break;
    case State::PrimaryReleased:
        // The count must reach 0, which shows that neither the back buffer nor anything else in
        // the chain keeps the primary alive.
        ASSERT_EQ(d.primary->Release(), 0u);
        break;
    case State::ObjectReleased:
        ASSERT_EQ(d.object->Release(), 0u);
        d.objectReleased = true;
        break;
    // Chain needs nothing more than the calls above the switch.
    default:
        break;
    }
}

// Makes the one call under test. The result is a long so that an HRESULT and the count from
// Release can both be compared with the answer in the table.
long Call(Op op, Objects& d) {
    switch (op) {
    case Op::Create:
        // With an object already in place the new one goes to second, so the first is not lost. In
        // the Fresh state, and after the test has cleared the pointer, it goes to object.
        return DirectDrawCreate(nullptr, d.object == nullptr ? &d.object : &d.second, nullptr);
    case Op::CreateWithoutPointer:
        return DirectDrawCreate(nullptr, nullptr, nullptr);
    case Op::SetExclusive:
        return d.object->SetCooperativeLevel(HarnessWindow(), GAME_LEVEL);
    case Op::SetExclusiveWithoutWindow:
        return d.object->SetCooperativeLevel(nullptr, GAME_LEVEL);
    case Op::SetMode:
        return d.object->SetDisplayMode(640, 480, 8);
    case Op::SetOtherMode:
        // Only the depth differs from the game's mode, so a refusal can be due to nothing else.
        return d.object->SetDisplayMode(640, 480, 32);
    case Op::CreateChain:
        // The result goes to made, not primary, so that trying for a second chain leaves the first
        // one reachable.
        return CreateChain(d.object, &d.made);
    case Op::GetBack:
        return GetBack(d.primary, &d.made);
    case Op::LockPrimary:
        // The description is made afresh before each lock, so an address that CheckEffect finds in
        // it was written by this call and not by an earlier one.
        d.locked = Description();
        return d.primary->Lock(nullptr, &d.locked, 0, nullptr);
    case Op::LockBackWaiting:
        d.locked = Description();
        return d.back->Lock(nullptr, &d.locked, DDLOCK_WAIT, nullptr);
    case Op::LockBackNotWaiting:
        d.locked = Description();
        // Without DDLOCK_WAIT the call must answer at once, even when a flip is still pending.
        return d.back->Lock(nullptr, &d.locked, 0, nullptr);
    case Op::UnlockBack:
        return d.back->Unlock(nullptr);
    case Op::Flip:
        return d.primary->Flip(nullptr, 0);
    case Op::FlipBack:
        return d.back->Flip(nullptr, 0);
    case Op::CreatePalette: {
        PALETTEENTRY entries[256];
        Colours(entries);
        return d.object->CreatePalette(DDPCAPS_8BIT, entries, &d.palette, nullptr);
    }
    case Op::SetPalettePrimary:
        return CreateAndSetPalette(d, DDPCAPS_8BIT);
    case Op::SetOwnEndsPalettePrimary:
        // DDPCAPS_ALLOW256 asks for all 256 entries to be the caller's own. Without it the display
        // keeps entry 0 black and entry 255 white.
        return CreateAndSetPalette(d, DDPCAPS_8BIT | DDPCAPS_ALLOW256);
    case Op::SetPaletteBack: {
        PALETTEENTRY entries[256];
        Colours(entries);
        HRESULT made = d.object->CreatePalette(DDPCAPS_8BIT, entries, &d.palette, nullptr);
        return made != DD_OK ? made : d.back->SetPalette(d.palette);
    }
    case Op::ReleasePalette:
        return long(d.palette->Release());
    case Op::ReleasePrimary:
        return long(d.primary->Release());
    case Op::ReleaseObject: {
        long count = long(d.object->Release());
        // Only a count of 0 marks the object as gone. If a reference were left, ReleaseAll would
        // still release it.
        d.objectReleased = count == 0;
        return count;
    }
    }
    // Each operation returns from its own case, so this is reached only by a value outside the
    // enumeration.
    return DDERR_GENERIC;
}

// The game's frame after a flip: a lock of the back buffer that waits, and its unlock.
void FinishFrame(Objects& d) {
    DDSURFACEDESC desc = Description();
    // The wait lets a pending flip finish before the frame is read. When the call under test has
    // itself locked the back buffer, this lock is refused and the unlock is skipped, which leaves
    // that lock alone.
    if (d.back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) == DD_OK) {
        d.back->Unlock(nullptr);
    }
}

void CheckEffect(Effect effect, Objects& d) {
    std::vector<unsigned char> frame;
    // 256 entries of three bytes, red first, so entry i begins at 3 * i.
    unsigned char shown[768];
    PALETTEENTRY entries[256];
    Colours(entries);
    switch (effect) {
    case Effect::None:
        break;
    case Effect::ObjectMade:
        // Call fills second only when an object was there before, so second is the new object if
        // it is set, and otherwise object is.
        EXPECT_NE(d.second != nullptr ? d.second : d.object, nullptr);
        break;
    case Effect::PrimaryMade:
        EXPECT_NE(d.made, nullptr);
        break;
    case Effect::SameBack:
        // The same pointer must come back, not merely another surface of the same kind.
        EXPECT_EQ(d.made, d.back);
        break;
    case Effect::SurfaceAddress:
        EXPECT_NE(d.locked.lpSurface, nullptr);
        // The pitch may be wider than the 640 visible bytes, so only a lower bound is checked.
        EXPECT_GE(d.locked.lPitch, 640);
        EXPECT_EQ(d.locked.dwWidth, 640u);
        EXPECT_EQ(d.locked.dwHeight, 480u);
        break;
    case Effect::FrameShown:
        FinishFrame(d);
        if (!HarnessLastFrame(frame)) {
            GTEST_SKIP() << "the implementation cannot show its presented frame";
        }
        // The size is asserted because the last index read below would otherwise run past a short
        // frame. The frame is packed without padding, so its last pixel is at PIXELS - 1.
        ASSERT_EQ(frame.size(), std::size_t(PIXELS));
        EXPECT_EQ(frame[0], 7);
        EXPECT_EQ(frame[1], 0);
        EXPECT_EQ(frame[PIXELS - 1], 9);
        break;
    case Effect::EndsFixed:
    case Effect::EndsOwn: {
        if (!HarnessShownPalette(shown)) {
            GTEST_SKIP() << "the implementation cannot show its palette";
        }
        // The same checks serve both effects. With its own ends the palette must show (0, 255, 0)
        // first and (255, 0, 127) last; with fixed ends it must show (0, 0, 0) and (255, 255,
        // 255).
        bool own = effect == Effect::EndsOwn;
        const PALETTEENTRY& first = entries[0];
        const PALETTEENTRY& last = entries[255];
        EXPECT_EQ(shown[0], own ? first.peRed : 0);
        EXPECT_EQ(shown[1], own ? first.peGreen : 0);
        EXPECT_EQ(shown[2], own ? first.peBlue : 0);
        EXPECT_EQ(shown[765], own ? last.peRed : 255);
        EXPECT_EQ(shown[766], own ? last.peGreen : 255);
        EXPECT_EQ(shown[767], own ? last.peBlue : 255);
        // Entry 1 must be the caller's (1, 254, 0) in both cases, which shows that the palette
        // arrived and that only the ends are held back.
        EXPECT_EQ(shown[3], entries[1].peRed);
        EXPECT_EQ(shown[4], entries[1].peGreen);
        EXPECT_EQ(shown[5], entries[1].peBlue);
        break;
    }
    }
}

// Releases what the case left, so that the next one finds the display free.
void ReleaseAll(Objects& d) {
    // Surfaces and palettes are not released one by one. The table itself expects the object's
    // count to reach 0 while a chain, a palette or a lock still exists.
    if (d.second != nullptr) {
        d.second->Release();
    }
    if (d.object != nullptr && !d.objectReleased) {
        d.object->Release();
    }
}

constexpr HRESULT OK = DD_OK;
// The count that Release returns when the last reference is dropped.
constexpr long GONE = 0;

// clang-format off
const Case CASES[] = {
    // name                                 state                  call                          answer                             effect                  kind
    {"Create",                              State::Fresh,          Op::Create,                   OK,                                Effect::ObjectMade,     Kind::Game},
    {"CreateWithoutPointer",                State::Fresh,          Op::CreateWithoutPointer,     DDERR_INVALIDPARAMS,               Effect::None,           Kind::Emulated},
    {"SetExclusive",                        State::Created,        Op::SetExclusive,             OK,                                Effect::None,           Kind::Game},
    {"SetExclusiveWithoutWindow",           State::Created,        Op::SetExclusiveWithoutWindow, DDERR_INVALIDPARAMS,              Effect::None,           Kind::Api},
    {"SetModeWithoutLevel",                 State::Created,        Op::SetMode,                  DDERR_NOCOOPERATIVELEVELSET,       Effect::None,           Kind::Api},
    {"CreateChainWithoutLevel",             State::Created,        Op::CreateChain,              DDERR_NOCOOPERATIVELEVELSET,       Effect::None,           Kind::Api},
    {"ReleaseCreated",                      State::Created,        Op::ReleaseObject,            GONE,                              Effect::None,           Kind::Game},
    {"SetMode",                             State::Exclusive,      Op::SetMode,                  OK,                                Effect::None,           Kind::Game},
    {"SetModeOfOtherDepth",                 State::Exclusive,      Op::SetOtherMode,             DDERR_INVALIDMODE,                 Effect::None,           Kind::Api},
    {"ReleaseExclusive",                    State::Exclusive,      Op::ReleaseObject,            GONE,                              Effect::None,           Kind::Game},
    {"CreateChain",                         State::ModeSet,        Op::CreateChain,              OK,                                Effect::PrimaryMade,    Kind::Game},
    {"ReleaseWithMode",                     State::ModeSet,        Op::ReleaseObject,            GONE,                              Effect::None,           Kind::Game},
    {"GetBackAgain",                        State::Chain,          Op::GetBack,                  OK,                                Effect::SameBack,       Kind::Api},
    {"CreateSecondChain",                   State::Chain,          Op::CreateChain,              DDERR_PRIMARYSURFACEALREADYEXISTS, Effect::None,           Kind::Api},
    {"LockPrimary",                         State::Chain,          Op::LockPrimary,              OK,                                Effect::SurfaceAddress, Kind::Game},
    {"LockBack",                            State::Chain,          Op::LockBackWaiting,          OK,                                Effect::SurfaceAddress, Kind::Game},
    {"UnlockUnlocked",                      State::Chain,          Op::UnlockBack,               DDERR_NOTLOCKED,                   Effect::None,           Kind::Api},
    {"Flip",                                State::Chain,          Op::Flip,                     OK,                                Effect::FrameShown,     Kind::Game},
    {"FlipBack",                            State::Chain,          Op::FlipBack,                 DDERR_NOTFLIPPABLE,                Effect::None,           Kind::Api},
    {"CreatePalette",                       State::Chain,          Op::CreatePalette,            OK,                                Effect::None,           Kind::Game},
    {"SetPaletteKeepsTheEnds",              State::Chain,          Op::SetPalettePrimary,        OK,                                Effect::EndsFixed,      Kind::Game},
    {"SetAll256Palette",                    State::Chain,          Op::SetOwnEndsPalettePrimary, OK,                                Effect::EndsOwn,        Kind::Api},
    {"SetPaletteOnBack",                    State::Chain,          Op::SetPaletteBack,           OK,                                Effect::None,           Kind::Api},
    {"ReleasePrimary",                      State::Chain,          Op::ReleasePrimary,           GONE,                              Effect::None,           Kind::Game},
    {"ReleaseWithChain",                    State::Chain,          Op::ReleaseObject,            GONE,                              Effect::None,           Kind::Game},
    {"FlipShowsThePaletteWithItsEnds",      State::Paletted,       Op::Flip,                     OK,                                Effect::EndsFixed,      Kind::Game},
    {"ReleasePaletteTheSurfaceHolds",       State::Paletted,       Op::ReleasePalette,           1,                                 Effect::EndsFixed,      Kind::Api},
    {"ReleasePrimaryWithPalette",           State::Paletted,       Op::ReleasePrimary,           GONE,                              Effect::None,           Kind::Game},
    {"ReleaseWithPalette",                  State::Paletted,       Op::ReleaseObject,            GONE,                              Effect::None,           Kind::Game},
    {"LockLocked",                          State::BackLocked,     Op::LockBackWaiting,          DDERR_SURFACEBUSY,                 Effect::None,           Kind::Api},
    {"UnlockLocked",                        State::BackLocked,     Op::UnlockBack,               OK,                                Effect::None,           Kind::Game},
    {"FlipLocked",                          State::BackLocked,     Op::Flip,                     DDERR_SURFACEBUSY,                 Effect::None,           Kind::Api},
    {"ReleaseLocked",                       State::BackLocked,     Op::ReleaseObject,            GONE,                              Effect::None,           Kind::Api},
    {"LockWaitsForTheFlip",                 State::Flipped,        Op::LockBackWaiting,          OK,                                Effect::FrameShown,     Kind::Game},
    {"LockWithoutWaitDuringTheFlip",        State::Flipped,        Op::LockBackNotWaiting,       DDERR_WASSTILLDRAWING,             Effect::None,           Kind::Api},
    {"FlipAgain",                           State::Flipped,        Op::Flip,                     OK,                                Effect::None,           Kind::Api},
    {"ReleaseFlipped",                      State::Flipped,        Op::ReleaseObject,            GONE,                              Effect::None,           Kind::Game},
    {"LockLost",                            State::Lost,           Op::LockBackWaiting,          DDERR_SURFACELOST,                 Effect::None,           Kind::Api},
    {"FlipLost",                            State::Lost,           Op::Flip,                     DDERR_SURFACELOST,                 Effect::None,           Kind::Api},
    {"SetPaletteLost",                      State::Lost,           Op::SetPalettePrimary,        OK,                                Effect::None,           Kind::Api},
    {"ReleasePrimaryLost",                  State::Lost,           Op::ReleasePrimary,           GONE,                              Effect::None,           Kind::Api},
    {"ReleaseAfterPrimary",                 State::PrimaryReleased, Op::ReleaseObject,           GONE,                              Effect::None,           Kind::Game},
    {"LockAfterPrimary",                    State::PrimaryReleased, Op::LockBackWaiting,         DDERR_INVALIDOBJECT,               Effect::None,           Kind::Emulated},
    {"FlipAfterPrimary",                    State::PrimaryReleased, Op::Flip,                    DDERR_INVALIDOBJECT,               Effect::None,           Kind::Emulated},
    {"CreateAfterRelease",                  State::ObjectReleased, Op::Create,                   OK,                                Effect::ObjectMade,     Kind::Api},
    {"CreatePaletteAfterRelease",           State::ObjectReleased, Op::CreatePalette,            DDERR_INVALIDOBJECT,               Effect::None,           Kind::Emulated},
    {"LockAfterRelease",                    State::ObjectReleased, Op::LockBackWaiting,          DDERR_INVALIDOBJECT,               Effect::None,           Kind::Emulated},
};
// clang-format on

class DirectDrawBehaviour : public ::testing::TestWithParam<Case> {};

TEST_P(DirectDrawBehaviour, AnswersAndActsAsTheGameNeeds) {
    const Case& c = GetParam();
    bool emulation = HarnessIsEmulation();
    // This comes before HarnessStart and Reach, so no state is built for a case that another
    // implementation must not run.
    if (c.kind == Kind::Emulated && !emulation) {
        GTEST_SKIP() << "a call through a released object";
    }
    HarnessStart();
    Objects d;
    Reach(c.state, d);
    // An assertion that fails inside Reach does not stop this function. Without the check the call
    // would go through pointers that were never filled.
    if (HasFatalFailure() || IsSkipped()) {
        ReleaseAll(d);
        return;
    }
    // Reach leaves the released pointer in place. Clearing it sends the new object to d.object,
    // and resetting the flag lets ReleaseAll release it.
    if (c.state == State::ObjectReleased && c.op == Op::Create) {
        d.object = nullptr;
        d.objectReleased = false;
    }
    long answer = Call(c.op, d);
    // On another implementation a different answer to an Api case is only printed, because the
    // game does not depend on it. A Game case must match everywhere, and under the emulation every
    // row must.
    if (c.kind == Kind::Api && !emulation && answer != c.answer) {
        std::printf("differs: %s answers 0x%lX where the emulation answers 0x%lX\n", c.name,
                    static_cast<unsigned long>(answer), static_cast<unsigned long>(c.answer));
    } else {
        EXPECT_EQ(answer, c.answer) << std::hex << "0x" << answer << " against 0x" << c.answer;
    }
    // After a different answer the pointers and the lock description may not have been filled, so
    // the effect is checked only when the answer matched.
    if (answer == c.answer) {
        CheckEffect(c.effect, d);
    }
    // A failed assertion or a skip in CheckEffect returns only from that function, so the clean-up
    // still runs and the next case finds the display free.
    ReleaseAll(d);
}

// The row's name becomes part of the test's name, so names must be unique in the table and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DirectDrawBehaviour, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
