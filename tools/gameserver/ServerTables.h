#pragma once
// What the server reads from the asset root once at start-up: the configuration tables (the same
// texts the client has built in), the reward-digest settings, and the configuration bundle it
// serves to clients (the tables packed in the asset-bundle format, with its CRC-32 and version).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "foundation/CommonHelper.h"
#include "foundation/ConfigManager.h"
#include "platform/Bytes.h"

namespace gameserver {

class ServerTables {
public:
    // None (and why) when a table is missing or does not parse.
    static std::shared_ptr<const ServerTables> Load(const std::filesystem::path& assetRoot,
                                                    std::string* error);

    const game::ConfigManager& config() const { return *config_; }
    const game::OtherConfig& other() const { return *config_->OtherCfg(); }
    const game::BattleSimulationConfig& bsn() const { return *config_->BsnCfg; }
    const game::UnlockSystemConfig& unlocks() const { return *config_->UnlockSystemCfg(); }
    const game::DigestSettings& digest() const { return digest_; }

    // The configuration bundle served to clients.
    const platform::Bytes& bundle() const { return bundle_; }
    std::uint32_t bundleCrc() const { return bundleCrc_; }
    int bundleVersion() const { return bundleVersion_; }
    // The bundle's address below the server root: "/bundles/config-<version>.tvkb".
    std::string bundlePath() const;

private:
    std::unique_ptr<game::ConfigManager> config_;
    game::DigestSettings digest_;
    platform::Bytes bundle_;
    std::uint32_t bundleCrc_ = 0;
    int bundleVersion_ = 0;
};

}  // namespace gameserver
