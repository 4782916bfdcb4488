/*
 * Gathers a run's events in one JSON object and logs each step as a line of counters. Event stamps
 * its details, stores them and then calls Step, so events also restart the clock that
 * SecondsSinceLastStep reads.
 */
#include "RoadLog.h"

#include <fmt/format.h>

#include <fstream>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "missionapi/MissionApi.h"
#include "net/HTTP.h"

namespace tavik {

using engine::Time;

int RoadLog::Kills() {
    game::IGameManager* gm = game::IGameManager::Instance();
    return gm ? gm->EnemyCount() : 0;
}

int RoadLog::BattlePoints() {
    // The mission's own points win while a game manager exists; with neither manager nor profile
    // the answer is 0.
    if (game::IGameManager* gm = game::IGameManager::Instance()) return gm->BattlePoint();
    const game::GamerInfo* gamer = game::HTTP::CurrentProfile();
    return gamer ? gamer->BattlePoint : 0;
}

double RoadLog::SecondsSinceLastStep() const {
    return Time::timeAsDouble() - lastStepAt_;
}

void RoadLog::Step(const std::string& what, const std::string& result) {
    lastStep_ = what;
    lastStepAt_ = Time::timeAsDouble();
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    engine::Log::Info(
        "road: {} | scene {} | kills {} | battle points {} | game {:.2f} s | real {:.2f} s | {}", what,
        scene ? scene->name() : std::string("-"), Kills(), BattlePoints(), Time::timeAsDouble(),
        Time::realtimeSinceStartup(), result);
}

void RoadLog::Event(const std::string& kind, nlohmann::json details, const std::string& what) {
    // An array or plain value cannot take the string keys set next, so it is replaced and its
    // content lost.
    if (!details.is_object()) details = nlohmann::json::object();
    details["kind"] = kind;
    details["frame"] = Time::frameCount();
    log_["events"].push_back(std::move(details));
    Step(what);
}

bool RoadLog::Write(const std::string& path) const {
    std::ofstream out(path, std::ios::trunc);
    out << log_.dump(1) << '\n';
    // Closing flushes what is still buffered, so the test below catches late write errors as well
    // as a failed open.
    out.close();
    if (!out) {
        engine::Log::Error("road: cannot write the event log to '{}'", path);
        return false;
    }
    return true;
}

}  // namespace tavik
