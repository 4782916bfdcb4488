/*
 * Collects registered target finders and joins their answers, in registration order, into one
 * list.
 */
#include "PilotTargets.h"

namespace tavik {

namespace {
std::vector<PilotTargetFinder>& Finders() {
    // Built on first use, so a finder registering during static initialisation finds it
    // constructed.
    static std::vector<PilotTargetFinder> finders;
    return finders;
}
}  // namespace

bool RegisterPilotTargets(PilotTargetFinder finder) {
    if (finder) Finders().push_back(finder);
    return true;
}

std::vector<PilotTarget> ExtraPilotTargets() {
    std::vector<PilotTarget> out;
    for (PilotTargetFinder finder : Finders()) {
        std::vector<PilotTarget> more = finder();
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

}  // namespace tavik
