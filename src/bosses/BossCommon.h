#pragma once
// Small services the bosses and special enemies share: the player and the point enemies aim at,
// the enemy bullet's speed from the "Other" table, the lead of a shot, arming what a boss fires,
// muzzle flashes, positional sound sources, navigation sampling and plain records as designer
// fields.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/Events.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Serialize.h"
#include "missionapi/MissionFwd.h"

namespace engine {
class AudioSource;
class AudioClip;
}

namespace game::bosses {

// The team of everything a boss fires.
inline constexpr int kBossTeam = 1;

// The mission's player: the mission manager's when there is one, else the scene's; null without.
ITavikFPSController* MainPlayer();
// The player's object, or null.
engine::GameObject* MainPlayerObject();
// The point enemies aim at: the player's perception record's aim point (its own or the one on the
// player's object), else the player's own transform; null without a player.
engine::Transform* PlayerAimPoint();
// The perception record of the player, or null.
ITargetScript* PlayerTargetScript();

// The "Other" table's top speed of enemy bullets and their acceleration time (0 without a table,
// logged once).
float AIBulletSpeed();
float AIBulletTangTocTime();
// Seconds a bullet of AIBulletSpeed takes over `distance`; 0 (a shot without lead) when the
// speed is 0 or less.
float LeadFlightTime(float distance);

// Arms what a boss made: an enemy bullet gets team 1, the damage, AIBulletSpeed, no pass-through,
// AIBulletTangTocTime and the owner; otherwise, when `armRockets`, a rocket gets team 1. False when
// the object carries neither.
bool ArmBossProjectile(engine::GameObject* shot, float damage, engine::Transform* owner, bool armRockets);

// A muzzle flash made at the spawn, parented to it with local position zero and the local Euler
// angles, removed after `lifeTime` seconds. Nothing without a template or a spawn.
engine::GameObject* SpawnMuzzleFlash(engine::GameObject* templ, engine::Transform* spawn,
                                     const engine::Vector3& localEuler, float lifeTime);

// A fully positional audio source added to the object: linear roll-off between the distances,
// not playing on enable. Null for a null object.
engine::AudioSource* AddPositionalSource(engine::GameObject* go, float minDistance, float maxDistance);
// A plain audio source added to the object, not playing on enable. Null for a null object.
engine::AudioSource* AddSource(engine::GameObject* go);
// Plays the clip on the source (restarting it) when both exist.
void PlayClip(engine::AudioSource* source, engine::AudioClip* clip);

// The nearest point of the navigation mesh within `maxDistance` of `point` (all areas).
std::optional<engine::Vector3> SampleNavMesh(const engine::Vector3& point, float maxDistance);

// The layer mask of the layer named "Level Parts".
uint32_t LevelPartsMask();

// (x, 0, z).
inline engine::Vector3 Flat(const engine::Vector3& v) { return {v.x, 0, v.z}; }

// Runs a designer callback list when it holds an entry.
inline void RunIfAny(engine::CallbackList& list) {
    if (!list.empty()) list.Execute();
}

// The designer's settings of a gun that fires in volleys.
struct VolleySettings {
    int minBullets, maxBullets;    // shots in a volley: from min to max, both included
    float minPause, maxExtraPause; // seconds before a volley: min plus up to the extra
    float fireRate;                // shots a second within a volley (0 or less: no wait)
};
// One frame of a volley gun: counts the shot cooldown and the pause before the volley down by
// `dt`; once the pause is over and `canFire`, a spent volley draws the next one's count and pause,
// else a shot is spent when the cooldown allows. True when a shot is to be fired now.
bool VolleyStep(float dt, bool canFire, const VolleySettings& settings, float& fireCd, float& volleyTimer,
                int& bulletsLeft);

// ---- plain records as designer fields

// One named member of a record, read and written with the member's own field codec.
template <class R, class M>
struct RecordMember {
    const char* name;
    M R::*member;
};
template <class R, class M>
constexpr RecordMember<R, M> Member(const char* name, M R::*member) {
    return {name, member};
}

// A record read from a JSON object member by member (members it does not name keep their values)
// and written as one. Specialise `RecordLayout<R>::members()` to give the members.
template <class R>
struct RecordLayout;

template <class R>
struct RecordCodec {
    static bool Read(const engine::json& j, R& v, engine::LoadContext& ctx) {
        if (!j.is_object()) return false;
        bool ok = true;
        std::apply(
            [&](const auto&... m) {
                ((ok = ReadMember(j, v.*(m.member), m.name, ctx) && ok), ...);
            },
            RecordLayout<R>::members());
        return ok;
    }
    static void Write(const R& v, engine::json& j, engine::SaveContext& ctx) {
        j = engine::json::object();
        std::apply([&](const auto&... m) { (WriteMember(v.*(m.member), m.name, j, ctx), ...); },
                   RecordLayout<R>::members());
    }

private:
    template <class M>
    static bool ReadMember(const engine::json& j, M& value, const char* name, engine::LoadContext& ctx) {
        auto it = j.find(name);
        if (it == j.end()) return true;
        if constexpr (requires { engine::FieldCodec<M>::ReadInto(*it, ctx, std::function<void(M)>{}); }) {
            M* target = &value;
            return engine::FieldCodec<M>::ReadInto(*it, ctx, [target](M m) { *target = m; });
        } else {
            return engine::FieldCodec<M>::Read(*it, value, ctx);
        }
    }
    template <class M>
    static void WriteMember(const M& value, const char* name, engine::json& j, engine::SaveContext& ctx) {
        engine::json x;
        engine::FieldCodec<M>::Write(value, x, ctx);
        j[name] = std::move(x);
    }
};

}  // namespace game::bosses

// A record with a RecordLayout is a designer field of its own (and an element of a list field).
#define TAVIK_BOSS_RECORD_FIELD(R)                                                                 \
    template <>                                                                                    \
    struct engine::FieldCodec<R> : ::game::bosses::RecordCodec<R> {};
