// Faults a test asks for: operations made to fail, releases that keep a count, a lost chain.
#include "platform/emulated/emulated_internal.h"

#include <map>

namespace {

// Lets a test decide the outcome of chosen operations. Each operation asks for an injected result,
// which also counts the call under its name, and a fault applies to a span of those call numbers
// or to all of them. Release counts are kept apart by interface name, and losing the surfaces is
// just a flag in Display.
struct Fault {
    int first = 0; // call number of the first failing call; 0 means every call
    int last = 0;
    HRESULT result = DDERR_GENERIC;
};

std::map<std::string, int, std::less<>> Calls;
std::map<std::string, Fault, std::less<>> Faults;
std::map<std::string, ULONG, std::less<>> ReleaseCounts;

} // namespace

void EmulatedFailOperation(const std::string& operation, int nth, int count, HRESULT result) {
    Fault fault;
    fault.result = result;
    if (nth > 0) {
        // Counted from the calls already made: after two calls, nth 1 and count 3 cover calls 3 to
        // 5. A count below one is taken as one.
        fault.first = Calls[operation] + nth;
        fault.last = fault.first + (count > 0 ? count : 1) - 1;
    }
    // A new request replaces the earlier one for the same operation.
    Faults[operation] = fault;
}

void EmulatedSetReleaseCount(const std::string& interfaceName, ULONG count) {
    ReleaseCounts[interfaceName] = count;
}

// Leaves the call counts running; only a full reset starts them at zero again.
void EmulatedClearFaults() {
    Faults.clear();
    ReleaseCounts.clear();
}

void EmulatedResetFaults() {
    EmulatedClearFaults();
    Calls.clear();
}

void EmulatedLoseSurfaces() {
    Display.lost = true;
}

void EmulatedRestoreSurfaces() {
    Display.lost = false;
}

std::optional<HRESULT> EmulatedInjectedResult(const char* operation) {
    // Counts even when no fault is set, so that a later request can start from the right number.
    int call = ++Calls[operation];
    auto found = Faults.find(operation);
    if (found == Faults.end()) {
        return std::nullopt;
    }
    const Fault& fault = found->second;
    if (fault.first == 0 || (call >= fault.first && call <= fault.last)) {
        return fault.result;
    }
    return std::nullopt;
}

std::optional<ULONG> EmulatedForcedReleaseCount(const char* interfaceName) {
    auto found = ReleaseCounts.find(interfaceName);
    if (found == ReleaseCounts.end()) {
        return std::nullopt;
    }
    return found->second;
}
