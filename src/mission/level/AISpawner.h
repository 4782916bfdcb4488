#pragma once
// The enemy spawner (AISpawner): one enemy per request at its place, optionally scattered, snapped
// to the navigation mesh and held back while the spot is in the player's view; it keeps the bodies
// of its children that died. And the spawners of any object template after a delay at one of
// several points (AnythingSpawner, MutilAnythingSpawner with weights), optionally capped.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "missionapi/ILevel.h"

namespace game {

class AISpawner : public engine::Behaviour, public IAISpawner {
public:
    engine::Ref<engine::GameObject> m_AIPrefabs;  // the designer field "AIPrefabs"
    float RandomRadius = 0;
    bool shouldSpawnOnNavMeshAlways = true;
    bool CheckOffScreenWhenSpawn = false;
    bool ForceChild = false;
    std::string CoverNodeGroupName;
    engine::Ref<engine::GameObject> FallPreventObj;
    int ReplaceDropAmmo = -1;
    bool IsPaused = false;
    int SpawnCountWhenPause = 0;
    std::vector<engine::Ref<engine::GameObject>> ListCorpse;

    // IAISpawner
    void AddCorpse(engine::GameObject* body) override;
    engine::GameObject* AIPrefabs() const override { return m_AIPrefabs.get(); }
    void SetAIPrefabs(engine::GameObject* templ) override { m_AIPrefabs = templ; }
    engine::GameObject* SpawnAIGameObject() override;

    void Spawn() { SpawnAIGameObject(); }
    void Pause() { IsPaused = true; }
    void UnPause() { IsPaused = false; }
    // Removes every child enemy (without its death), then every recorded body.
    void KillAllAIChild();
    void LyingToStandAllAIChild();

    // Whether the spawn spot is in the main camera's view with a clear line to its 0.7 m or its
    // 1.5 m point (level geometry on "Level Parts" must hide both).
    bool IsSpotVisible() const;

    void Start() override;
    void Update() override;

private:
    engine::GameObject* CreateOne();
};

// What AnythingSpawner and MutilAnythingSpawner share; they differ in the template they choose.
class AnythingSpawnerBase : public engine::Behaviour {
public:
    float Delay = 0;
    std::vector<engine::Ref<engine::Transform>> SpawnPoint;
    engine::Ref<engine::Transform> parent;
    float RandomRadius = 0;
    engine::Vector3 AddForce;
    engine::Vector3 Scale{1, 1, 1};
    int MaxAnythingNumber = 1000;
    bool IsPaused = false;
    std::vector<float> DelayTimerList;
    std::vector<engine::Ref<engine::GameObject>> ListSpawnedObj;

    void Spawn();
    void Pause() { IsPaused = true; }
    void UnPause() { IsPaused = false; }

    // Only a cap of 98 or less records and counts what was made.
    bool IsCapped() const { return MaxAnythingNumber <= 98; }
    bool CapReached() const;

    void Update() override;

protected:
    virtual engine::GameObject* ChooseTemplate() = 0;

private:
    void SpawnOne();
};

class AnythingSpawner : public AnythingSpawnerBase {
public:
    engine::Ref<engine::GameObject> Prefabs;

protected:
    engine::GameObject* ChooseTemplate() override { return Prefabs.get(); }
};

class MutilAnythingSpawner : public AnythingSpawnerBase {
public:
    std::vector<engine::Ref<engine::GameObject>> Prefabs;
    std::vector<int> XacSuat;

    // The index of the template to make: by weight when there is one weight per template and
    // some weight is positive, else uniform; none without templates.
    int ChooseIndex() const;

protected:
    engine::GameObject* ChooseTemplate() override;
};

}  // namespace game
