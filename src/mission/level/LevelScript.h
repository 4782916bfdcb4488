#pragma once
// What the level components share: finding the player (the one collider level volumes react to),
// the volumes' layer, delayed runs of callback lists in game time, draws without repetition,
// guarded indices into designer lists, navigation-mesh snapping, and the scene codecs of the small
// records that designers fill in (records holding object references and callback lists).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Events.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Serialize.h"
#include "missionapi/MissionFwd.h"

namespace game::level {

// The scene's player: the mission manager's MainPlayer, else the object tagged "MainCharacter";
// null without one.
ITavikFPSController* MainPlayer();

// The player controller on the collider's own object (not on its parents or its body's object);
// null for every other collider: enemies, bullets, props and vehicles are not the player.
ITavikFPSController* PlayerOnCollider(const engine::Collider* other);

// Puts the object on the named layer; a name the layer table lacks is logged and changes nothing.
void PutOnLayer(engine::GameObject* go, std::string_view layerName);

// The number of the named layer, or -1 (logged) when the table lacks it.
int LayerNumber(std::string_view layerName);

// A routine: waits `delay` seconds of game time, then runs the list when it has entries. It dies
// with the behaviour that started it, so the list never runs for a component that is gone or whose
// object was deactivated meanwhile.
engine::Routine RunListAfter(float delay, engine::CallbackList* list);

// Runs entry i of the list alone; an index past its end runs nothing and is logged with the owner's
// and the list's names (scene data that names more events than the list holds).
bool RunEntry(const engine::CallbackList& list, std::size_t i, std::string_view owner,
              std::string_view listName);

// Checks an index into a designer list: true when it is inside; otherwise logs "owner: list has n
// entries, index i" and gives false.
bool IndexInList(std::size_t i, std::size_t count, std::string_view owner, std::string_view listName);

// One uniform index in [0, count), or none (logged) for an empty list.
std::optional<std::size_t> DrawIndex(std::size_t count, std::string_view owner, std::string_view listName);

// Draws one index of a pool of `poolSize` entries without repetition: once every entry was drawn
// (`drawn` holds as many as the pool) it is emptied first; the candidates are the entries not drawn
// yet, in pool order, and one is chosen uniformly. None for an empty pool (nothing can be drawn).
std::optional<std::size_t> DrawWithoutRepetition(std::size_t poolSize, std::vector<std::size_t>& drawn);

// The nearest navigation-mesh point within maxDistance (every area) whose coordinates are finite;
// none when the mesh has no point there.
std::optional<engine::Vector3> NavMeshPointNear(const engine::Vector3& point, float maxDistance);

// Warps the enabled navigation agent of the object (when it has one) to the point.
void WarpAgent(engine::GameObject* go, const engine::Vector3& point);

// Sets a designer field of a component of another library by the field's registered name (the
// scene loader's own path); false, with a log line, when the class has no such field or the value
// does not fit.
bool SetDesignerField(engine::Component* c, std::string_view field, const nlohmann::json& value);

// ---- members of designer records (scene codecs of records with references and lists)

template <class M>
bool ReadRecordMember(const engine::json& j, const char* key, M& member, engine::LoadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if constexpr (requires { engine::FieldCodec<M>::ReadInto(*it, ctx, std::function<void(M)>{}); }) {
        return engine::FieldCodec<M>::ReadInto(*it, ctx, [&member](M v) { member = v; });
    } else {
        return engine::FieldCodec<M>::Read(*it, member, ctx);
    }
}

template <class M>
void WriteRecordMember(engine::json& j, const char* key, const M& member, engine::SaveContext& ctx) {
    engine::json x;
    engine::FieldCodec<M>::Write(member, x, ctx);
    j[key] = std::move(x);
}

}  // namespace game::level
