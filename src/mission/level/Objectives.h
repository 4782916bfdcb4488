#pragma once
// Mission objectives that the player shoots or uses: water nozzles whose spray puts out a fire
// (VoiNuocController, and MultilVoiNuocController at the four corners of a fire grid), the pillars
// of a house that falls on the player (CotNhaManager), the bomb site (BombSiteBox), the infrared
// goggles post with its own camera (KinhHongNgoaiController), a one-hit target that drops its gun
// (LinhChongBaoDong) and a flashing warning marker (LightningIndicatorFlash).
#include <vector>

#include "engine/Events.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "missionapi/ILevel.h"

namespace game {

class SpawnerTimerLoop;

// What both nozzle controllers share: the nozzles, their looks and the spray.
class VoiNuocControllerBase : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> ListVoiNuoc;
    float TimeToActive = 5;
    engine::Ref<engine::Material> DeactiveMaterial;
    engine::Ref<engine::Material> ActiveMaterial;
    engine::Ref<engine::GameObject> PhunNuocPrefab;
    engine::CallbackList onDestroyTrigger;

    // The nozzles off (collider, look, spray) for TimeToActive seconds of game time, then on again.
    void DeactiveAll();
    void ActiveAll();

protected:
    virtual bool RestartsParticles() const = 0;
    // A spray at the nozzle's local position, under this controller.
    engine::GameObject* CreateSpray(engine::GameObject* nozzle);

private:
    engine::Routine ActivateLater();
};

class VoiNuocController : public VoiNuocControllerBase {
public:
    // A nozzle was hit: the spray at the first nozzle, the list emptied, one battle-point event,
    // and the completion list. Nothing at all once the list is empty.
    void Remove();

protected:
    bool RestartsParticles() const override { return false; }
};

class MultilVoiNuocController : public VoiNuocControllerBase {
public:
    engine::Ref<engine::GameObject> Voi_Left_Bot;
    engine::Ref<engine::GameObject> Voi_Left_Top;
    engine::Ref<engine::GameObject> Voi_Right_Bot;
    engine::Ref<engine::GameObject> Voi_Right_Top;
    std::vector<engine::Ref<SpawnerTimerLoop>> ListSpawnerTimerLoop;
    int MaxSoLuongVoiNuoc = 4;

    void RemoveLeftBot() { Remove(Voi_Left_Bot.get()); }
    void RemoveLeftTop() { Remove(Voi_Left_Top.get()); }
    void RemoveRightBot() { Remove(Voi_Right_Bot.get()); }
    void RemoveRightTop() { Remove(Voi_Right_Top.get()); }
    void Remove(engine::GameObject* voiNuoc);

    void Start() override;

protected:
    bool RestartsParticles() const override { return true; }

private:
    engine::Routine OneEnemyPerWaveNextFrame();
};

class CotNhaManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> DestroyObjects;
    int InitQuantity = 5;
    int remainQuantity = 5;

    void OnDestroyCotNha();
    void Start() override;
};

class BombSiteBox : public engine::Behaviour {
public:
    static constexpr const char* kDefuseText = "Chạm và giữ vào màn hình để gỡ bom";
    engine::Ref<engine::BoxCollider> mCollider;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

class KinhHongNgoaiController : public engine::Behaviour, public IKinhHongNgoaiController {
public:
    engine::Ref<engine::Camera> m_SupCamera;  // the designer field "SupCamera"
    engine::CallbackList EventTurnOnKinh;
    engine::CallbackList EventTurnOffKinh;
    float XSensitivity = 2;
    float YSensitivity = 2;
    float MinimumX = -30;
    float MaximumX = 30;
    float MinimumY = -30;
    float MaximumY = 30;
    bool smooth = false;
    float smoothTime = 5;
    engine::Quaternion m_CameraTargetRot = engine::Quaternion::identity;

    engine::Camera* SupCamera() const override { return m_SupCamera.get(); }
    void LookRotation() override;
    void Init() override;
    void ExcuteTurnOnKinh() override;
    void ExcuteEventTurnOffKinh() override;
    engine::Quaternion ClampRotationAroundXAxis(engine::Quaternion q) const;
    engine::Quaternion ClampRotationAroundYAxis(engine::Quaternion q) const;

    void Awake() override;
};

class LinhChongBaoDong : public engine::Behaviour {
public:
    // The target is hit: its gun drops where it stands and it goes.
    void SingleHitBoxDamage(float dmg);
};

class LightningIndicatorFlash : public engine::Behaviour {
public:
    engine::Ref<engine::Material> mat;
    bool IsFlashing = false;
    float StartTime = 0;
    engine::Color StartColor{1, 0.92f, 0.016f, 1};
    engine::Color EndColor{1, 0, 0, 1};

    void SetFlash(bool flash);
    void Start() override;
    void Update() override;
};

}  // namespace game
