#pragma once
// What a headless run of the road prints and records. Every step is one line with the counters as
// they stand (scene, kills, battle points, game and real seconds) and the step's result; the
// events of the run (every kill with its frame, the mission's result, the counters the end-mission
// request sent, the replay it carried) go into an event log that two runs with the same seed and
// the same inputs write alike, so it can be compared (written as JSON with --events FILE).
#include <nlohmann/json.hpp>

#include <string>

namespace tavik {

class RoadLog {
public:
    // One line: "road: <what> | scene ... | kills ... | battle points ... | game ... s | real ... s |
    // <result>".
    void Step(const std::string& what, const std::string& result = "ok");
    // An event of the log, stamped with the frame; also printed as a step.
    void Event(const std::string& kind, nlohmann::json details, const std::string& what);
    void SetResult(const std::string& result) { log_["result"] = result; }
    void Set(const std::string& key, nlohmann::json value) { log_[key] = std::move(value); }
    // Appends to the array under `key`.
    void Append(const std::string& key, nlohmann::json value) { log_[key].push_back(std::move(value)); }
    const nlohmann::json& json() const { return log_; }
    // The step printed last, and the game's seconds since it ("" before any).
    const std::string& LastStep() const { return lastStep_; }
    double SecondsSinceLastStep() const;
    // Writes the log; false (logged) when the file cannot be written.
    bool Write(const std::string& path) const;

    // The counters of the line, as the game shows them: the mission's kills and battle points while
    // a mission runs, the profile's battle points otherwise.
    static int Kills();
    static int BattlePoints();

private:
    nlohmann::json log_ = {{"events", nlohmann::json::array()}};
    std::string lastStep_;
    double lastStepAt_ = 0;
};

}  // namespace tavik
