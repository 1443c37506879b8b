// What the parts of the in-memory backend share: the faults a test has asked for.
#pragma once

#include "platform/ddraw.h"

#include <optional>

// Counts a call of the named DirectDraw operation and gives the result a test asked for in
// its place, if any (a negative one means the call does nothing).
std::optional<HRESULT> HeadlessInjectedResult(const char* operation);
// The reference count a test chose for Release of the named interface, if any.
std::optional<ULONG> HeadlessForcedReleaseCount(const char* interfaceName);

// Each part's share of HeadlessReset: its state back to the start values.
void HeadlessResetWindow();
void HeadlessResetDisplay();
void HeadlessResetFaults();
