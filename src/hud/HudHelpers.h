#pragma once
// Small shared helpers of the in-mission interface: the mission manager's real frame time, the
// server client's state read by the popups, the tables, the localization, the menu scene load and
// the projection of world points onto the HUD.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/GameEnums.h"

namespace engine {
class Camera;
}
namespace ui {
class UIRoot;
class UIWidget;
class UILabel;
class UISprite;
}  // namespace ui

namespace game {

class IGameManager;
class ITavikFPSController;
class HTTP;
struct HTTPStartMissionResponse;
struct HTTPUserInfo;
class GamerInfo;
struct OtherConfig;

namespace hud {

// The mission manager's real seconds between its last two frames; without a mission manager the
// engine's unscaled frame time (logged once).
float RealDeltaTime();

// The localized text of a key (the key itself when it has none).
std::string Text(std::string_view key);
// The key has a localized text.
bool HasText(std::string_view key);

// The server client when it exists (never created by asking), its last start-mission reply and
// its logged-in user's data and profile; null when absent.
HTTP* Http();
const HTTPStartMissionResponse* StartReply();
const HTTPUserInfo* User();
const GamerInfo* Gamer();
// The "Other" table, or null while the tables are not read.
const OtherConfig* Other();

// The scene's mission manager and player (null when absent), and the player's camera.
IGameManager* Manager();
ITavikFPSController* Player();
engine::Camera* GameCamera();

// The mission type of the last start-mission reply (STORY when there is none).
MISSION_TYPE StartReplyType();
// A story mission of the first chapter is running (a mission manager exists, a start reply
// exists, the manager's type is STORY and the reply's chapter index is 0).
bool InFirstStoryChapter();

// Loads the menu scene through the loading screen (directly, with a log line, without one).
void LoadSceneMain();

// The mission's end as a win (the mission's operations; logged once, nothing sent, without them).
void WinMission(int battlePoint, bool isUseMultiBP);

// Pause and resume through the mission manager (time scale 0 / 1 directly without one).
void SetPause(bool pause);

// A popup's back-to-menu button: resumes, then runs the popup's own action when it has one (run
// from a copy, since the action may destroy the popup) or loads the menu scene.
void BackToMenu(const std::function<void()>& action);

// Shows or hides an object when it is set.
void SetActive(engine::GameObject* go, bool on);
template <class C>
void SetActive(const engine::Ref<C>& c, bool on) {
    if constexpr (std::is_same_v<C, engine::GameObject>) {
        SetActive(c.get(), on);
    } else {
        if (c) SetActive(c->gameObject(), on);
    }
}
bool IsActive(engine::GameObject* go);

void SetText(ui::UILabel* label, const std::string& text);
void SetSprite(ui::UISprite* sprite, const std::string& name);

// ---- projection of world points onto the HUD

// The viewport point of a world point seen by the camera: x and y 0..1 across the view, z the
// depth in front of it.
engine::Vector3 ToViewport(const engine::Camera& camera, const engine::Vector3& world);
// On screen: in front of the camera and strictly inside the view (a point on the border or behind
// the camera is off screen).
bool OnScreen(const engine::Vector3& viewport);
// The HUD's world point of a viewport point, through the widget root above `marker`; none without
// a root.
std::optional<engine::Vector3> HudWorldPointOfViewport(const engine::GameObject* marker,
                                                       const engine::Vector3& viewport);
// The same for a screen point (pixels, (0, 0) at the bottom left).
std::optional<engine::Vector3> HudWorldPointOfScreen(const engine::GameObject* marker,
                                                     const engine::Vector2& screen);
// Local position with x and y taken to the nearest whole numbers and z 0.
void SnapLocalPosition(engine::Transform* t, bool whole);
// The horizontal distance between two points to the nearest whole metre (heights ignored).
int HorizontalDistance(const engine::Vector3& a, const engine::Vector3& b);
// The signed bearing in degrees (0..360) from the player's forward direction to the target, both
// taken at the height 1.
float Bearing(const engine::Transform& player, const engine::Vector3& target);
// origin + (sin a × radius, cos a × radius, 0), a in degrees.
engine::Vector3 PointOnCircle(float radius, float angleInDegrees, const engine::Vector3& origin);

}  // namespace hud
}  // namespace game
