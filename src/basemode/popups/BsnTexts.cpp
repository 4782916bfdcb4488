/*
 * Gives the popups null-tolerant access to the run flags, config tables and profile.
 */
#include "basemode/popups/BsnTexts.h"

#include <cctype>

#include "engine/World.h"
#include "foundation/ConfigManager.h"

namespace game::bsn {

namespace {
struct RunFlagsSystem : engine::EngineSystem {
    // The World argument is unused; the flags start from their defaults in each new World.
    explicit RunFlagsSystem(engine::World&) {}
    RunFlags flags;
};
}  // namespace

RunFlags& Flags() {
    return engine::World::Current().GetSystem<RunFlagsSystem>().flags;
}

std::string Upper(std::string text) {
    // std::toupper is undefined for negative values, so a char above 127 must pass through
    // unsigned char first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

const BattleSimulationConfig* Table() {
    const auto& cfg = ConfigManager::instance().BsnCfg;
    return cfg ? cfg.get() : nullptr;
}

const OtherConfig* Other() {
    return menu::Other();
}

const GamerInfo* Profile() {
    return menu::Profile();
}

int Gold() {
    // Without a profile the player counts as having 0 gold.
    const GamerInfo* g = Profile();
    return g ? g->Gold : 0;
}

int Energy() {
    const GamerInfo* g = Profile();
    return g ? g->TheLuc : 0;
}

}  // namespace game::bsn
