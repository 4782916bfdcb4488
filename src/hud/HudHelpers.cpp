/*
 * Gives the HUD classes null-tolerant access to the mission manager, the server client and the
 * tables, and turns world points into HUD positions. Nothing is cached here: the accessors look
 * their object up on each call and pass a missing link on as null, so a result is best used at
 * once. For a marker, ToViewport projects the target, OnScreen tells whether it is in view, and
 * HudWorldPointOfViewport turns the viewport point into pixels and then into the widget root's
 * world space. Bearing and PointOnCircle both work in degrees, for placement around a centre.
 */
#include "hud/HudHelpers.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "foundation/ConfigManager.h"
#include "foundation/OtherConfig.h"
#include "foundation/Utils.h"
#include "missionapi/Directory.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionNames.h"
#include "missionapi/MissionRun.h"
#include "net/HTTP.h"
#include "net/screens/LoadingGUIManager.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"
#include "ui/UIRoot.h"
#include "ui/UISprite.h"

using namespace engine;

namespace game::hud {

float RealDeltaTime() {
    if (IGameManager* gm = IGameManager::Instance()) return gm->RealDeltaTime();
    LogMissingOnce("GameManager (HUD clocks)",
                   "no mission manager: the HUD counts the engine's unscaled frame time");
    return Time::unscaledDeltaTime();
}

std::string Text(std::string_view key) {
    return ui::Localization::Get(key);
}

bool HasText(std::string_view key) {
    // Relies on Get handing back the key itself when there is no entry, so a text identical to its
    // key also counts as missing.
    return ui::Localization::Get(key) != key;
}

HTTP* Http() {
    return HTTP::Existing();
}

const HTTPStartMissionResponse* StartReply() {
    HTTP* http = Http();
    // The pointer leads into the client's stored reply and is not a copy.
    return http && http->PreviousStartMissionResponse ? &*http->PreviousStartMissionResponse : nullptr;
}

const HTTPUserInfo* User() {
    HTTP* http = Http();
    return http ? &http->UserInfo() : nullptr;
}

const GamerInfo* Gamer() {
    const HTTPUserInfo* u = User();
    return u && u->Gamer ? &*u->Gamer : nullptr;
}

const OtherConfig* Other() {
    return ConfigManager::instance().OtherCfg().get();
}

IGameManager* Manager() {
    return IGameManager::Instance();
}

ITavikFPSController* Player() {
    // With a manager its answer is final, even null; the search runs only when there is no
    // manager.
    if (IGameManager* gm = IGameManager::Instance()) return gm->MainPlayer();
    return FindMainPlayer();
}

Camera* GameCamera() {
    ITavikFPSController* p = Player();
    return p ? p->MainCamera() : nullptr;
}

MISSION_TYPE StartReplyType() {
    const HTTPStartMissionResponse* r = StartReply();
    return r ? r->Type : MISSION_TYPE::STORY;
}

bool InFirstStoryChapter() {
    IGameManager* gm = Manager();
    const HTTPStartMissionResponse* r = StartReply();
    // The reply is tested on its own because StartReplyType would report STORY even without one.
    return gm && r && gm->MissionType() == MISSION_TYPE::STORY && r->ChapterIdx == 0;
}

void LoadSceneMain() {
    if (LoadingGUIManager* loading = LoadingGUIManager::Instance()) {
        loading->LoadScene(names::kSceneMain);
        return;
    }
    Log::Warn("HUD: no loading screen; the menu scene loads directly");
    SceneManager::LoadScene(names::kSceneMain);
}

void WinMission(int battlePoint, bool isUseMultiBP) { IMissionOperations::Win(battlePoint, isUseMultiBP); }

void SetPause(bool pause) {
    if (IGameManager* gm = Manager()) {
        gm->SetPause(pause);
        return;
    }
    LogMissingOnce("GameManager (pause)", "no mission manager: the HUD sets the time scale itself");
    Time::SetTimeScale(pause ? 0.0f : 1.0f);
}

void BackToMenu(const std::function<void()>& action) {
    // Resuming comes first, so neither the action nor the menu scene starts with the time scale
    // still at 0.
    SetPause(false);
    if (action) {
        auto run = action;
        run();
    } else {
        LoadSceneMain();
    }
}

void SetActive(GameObject* go, bool on) {
    // Compares the object's own flag, not its visibility, so an object under a hidden parent is
    // still switched.
    if (go && go->activeSelf() != on) go->SetActive(on);
}

bool IsActive(GameObject* go) {
    return go && go->activeInHierarchy();
}

void SetText(ui::UILabel* label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetSprite(ui::UISprite* sprite, const std::string& name) {
    if (sprite) sprite->SetSpriteName(name);
}

Vector3 ToViewport(const Camera& camera, const Vector3& world) {
    return camera.WorldToViewportPoint(world);
}

bool OnScreen(const Vector3& v) {
    // The depth test is needed because a point behind the camera can still project to x and y
    // between 0 and 1.
    return v.z > 0 && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
}

std::optional<Vector3> HudWorldPointOfScreen(const GameObject* marker, const Vector2& screen) {
    ui::UIRoot* root = ui::UIRoot::Find(marker);
    if (!root) return std::nullopt;
    return root->ScreenToWorld(screen);
}

std::optional<Vector3> HudWorldPointOfViewport(const GameObject* marker, const Vector3& viewport) {
    // Viewport (0.5, 0.25) on a 1920 by 1080 screen becomes pixel (960, 270); the depth is
    // dropped.
    const Vector2 screen{viewport.x * static_cast<float>(ui::UIRoot::ScreenWidth()),
                         viewport.y * static_cast<float>(ui::UIRoot::ScreenHeight())};
    return HudWorldPointOfScreen(marker, screen);
}

void SnapLocalPosition(Transform* t, bool whole) {
    if (!t) return;
    Vector3 p = t->localPosition();
    if (whole) {
        p.x = static_cast<float>(Mathf::RoundToInt(p.x));
        p.y = static_cast<float>(Mathf::RoundToInt(p.y));
    }
    // Depth is cleared even when `whole` is false and x and y keep their fractions.
    p.z = 0;
    t->SetLocalPosition(p);
}

int HorizontalDistance(const Vector3& a, const Vector3& b) {
    // Points (0, 9, 0) and (3, 0, 4) give 5.
    return Mathf::RoundToInt(Vector3::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z)));
}

float Bearing(const Transform& player, const Vector3& target) {
    const Vector3 p = player.position();
    // Equal heights cancel out, leaving a horizontal direction: player (2, 7, 3) and target (5, 0,
    // 3) give (3, 0, 0).
    const Vector3 to = Vector3(target.x, 1, target.z) - Vector3(p.x, 1, p.z);
    float a = Utils::AngleBetween2Vector(player.forward(), to);
    // Moves the negative half of the range up by a full turn, so -90 becomes 270.
    if (a < 0) a += 360;
    return a;
}

Vector3 PointOnCircle(float radius, float angleInDegrees, const Vector3& origin) {
    const float a = angleInDegrees * Mathf::Deg2Rad;
    // Sine on x and cosine on y put 0 degrees at the top and run clockwise: radius 130 at 90
    // degrees lies 130 to the right of the origin.
    return {origin.x + std::sin(a) * radius, origin.y + std::cos(a) * radius, 0};
}

}  // namespace game::hud
