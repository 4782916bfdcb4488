/*
 * Loads the server's configuration from the asset root and packs the same table texts into the
 * bundle that clients fetch. Load reads the tables into one vector that runs parallel to kTables,
 * parses them, and later packs those same strings, so the tables the server works with and the
 * ones it serves come from one reading. The caller gets either a complete object, shared and
 * const, or null with the reason in the error string.
 */
#include "ServerTables.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/Log.h"
#include "platform/AssetBundle.h"
#include "platform/Digest.h"

namespace gameserver {
namespace {

// Binary mode keeps the bytes as they are on disk. An empty file gives an empty string, while one
// that cannot be opened gives nullopt.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The ten tables, in the order ConfigManager::ReadAllConfig takes them.
constexpr const char* kTables[] = {
    "Other",       "Gun",         "Chapter",        "UnlockSystem",    "FarmMission",
    "WeeklyEvent", "Achievement", "PVPRewardInfor", "WiningChallenge", "BattleSimulationNetwork"};

}  // namespace

std::string ServerTables::bundlePath() const {
    return "/bundles/config-" + std::to_string(bundleVersion_) + ".tvkb";
}

std::shared_ptr<const ServerTables> ServerTables::Load(const std::filesystem::path& assetRoot,
                                                       std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<const ServerTables> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    const auto configDir = assetRoot / "Resources" / "Config";
    std::vector<std::string> texts;
    for (const char* name : kTables) {
        auto text = ReadFile(configDir / (std::string(name) + ".json"));
        if (!text) return fail("missing table " + (configDir / (std::string(name) + ".json")).string());
        texts.push_back(std::move(*text));
    }
    auto tables = std::make_shared<ServerTables>();
    tables->config_ = std::make_unique<game::ConfigManager>();
    auto read = tables->config_->ReadAllConfig(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5],
                                               texts[6], texts[7], texts[8], texts[9]);
    if (!read) return fail("tables do not parse: " + read.error);
    // The accessors other(), bsn() and unlocks() dereference their pointers without a check, so
    // Load must not return an object that lacks one of them.
    if (!tables->config_->OtherCfg() || !tables->config_->BsnCfg || !tables->config_->UnlockSystemCfg() ||
        !tables->config_->ChapterCfgList())
        return fail("tables incomplete after reading");

    // The digest settings of the watch-a-video claims (never logged).
    if (auto text = ReadFile(assetRoot / "Settings" / "Digest.json")) {
        // A missing settings file only brings the warning below, but one that is there and does
        // not parse stops the load.
        auto digest = game::CommonHelper::ParseDigestSettings(*text);
        if (!digest) return fail("Settings/Digest.json does not read");
        tables->digest_ = std::move(*digest);
    } else {
        engine::Log::Warn(
            "gameserver: no Settings/Digest.json under the asset root; video claims use empty settings");
    }

    // The bundle: every table, plus any localization texts, by file stem.
    platform::AssetBundleWriter writer;
    for (std::size_t i = 0; i < std::size(kTables); ++i)
        if (!writer.Add(kTables[i], texts[i])) return fail(std::string("cannot pack ") + kTables[i]);
    // The texts of every language, "Config/Localization/<language>/<prefix><part>.txt", by stem.
    const auto localization = assetRoot / "Resources" / "Config" / "Localization";
    std::error_code ec;
    if (std::filesystem::is_directory(localization, ec)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(localization, ec))
            if (entry.is_regular_file()) files.push_back(entry.path());
        // Directory iteration has no set order; sorted, the texts reach the writer in the same
        // order at each start.
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
            if (auto text = ReadFile(file)) writer.Add(file.stem().string(), *text);
    }
    tables->bundle_ = writer.Finish();
    tables->bundleCrc_ = platform::Crc32(platform::ByteView(tables->bundle_));
    // At least 1: a cfgVer of 0 gives "/bundles/config-1.tvkb", one of 7 gives
    // "/bundles/config-7.tvkb".
    tables->bundleVersion_ = std::max(1, tables->other().LoginCfg.cfgVer);
    return tables;
}

}  // namespace gameserver
