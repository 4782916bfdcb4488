/*
 * Lets a developer slow down frames and switch graphics settings while a mission runs. Awake notes
 * the screen size and then turns the panel's object off; Update applies the delay while the panel
 * is active. The other methods are reached by name from the buttons and act on engine settings or
 * the HUD.
 */
#include "devtools/ProfilingIngame.h"

#include <string>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Thread.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"

namespace game {

using namespace engine;

void ProfilingIngame::Awake() {
    nativeScreenWith = Screen::width();
    nativeScreenHeight = Screen::height();
    gameObject()->SetActive(false);
}

void ProfilingIngame::Update() {
    // Blocks the calling thread, so the whole frame gets longer by this time.
    if (sleepMs > 0) Thread::Sleep(sleepMs);
    if (SleepMsCountLabel) SleepMsCountLabel->SetText(std::to_string(sleepMs));
}

void ProfilingIngame::SetShaderQuality(int lod, float densityFactor) {
    Shader::SetGlobalMaximumLOD(lod);
    Terrain* terrain = Terrain::activeTerrain();
    IGameManager* gm = IGameManager::Instance();
    // Starts from the level's art density, not the current one, so repeated presses do not add up:
    // 0.5 becomes 0.1 on low and 0.5 again on high. Without a terrain or manager only the shader
    // limit changes.
    if (terrain && gm) terrain->detailObjectDensity = gm->GetArtTerrainDentailDensity() * densityFactor;
}

void ProfilingIngame::SetShaderLowQuanlity() {
    SetShaderQuality(kLowShaderLod, kLowTerrainDetail);
}

void ProfilingIngame::SetShaderHighQuanlity() {
    SetShaderQuality(kHighShaderLod, 1.0f);
}

void ProfilingIngame::HideGUI() {
    if (GameObject* hud = GameObjectOf(IGUIManager::Instance()))
        hud->SetActive(false);
    else
        LogMissingOnce("ProfilingIngame.GUIManager", "no HUD to hide");
}

void ProfilingIngame::FrameCap() {
    // Any limit other than 0 is lifted, not only the 30 set here.
    Application::SetTargetFrameRate(Application::targetFrameRate() == 0 ? kCappedFrameRate : 0);
}

void ProfilingIngame::ReduceResolution() {
    // Halves the size noted in Awake: 1920 x 1080 gives 960 x 540, however often it is pressed.
    Screen::SetResolution(nativeScreenWith / 2, nativeScreenHeight / 2, true);
    UlqDebug::Log("reduce ok");
}

void ProfilingIngame::FullResolution() {
    Screen::SetResolution(nativeScreenWith, nativeScreenHeight, true);
    UlqDebug::Log("full ok");
}

}  // namespace game

using engine::Behaviour;
using game::ProfilingIngame;
TAVIK_REGISTER(ProfilingIngame, Behaviour) {
    c.Field("sleepMs", &ProfilingIngame::sleepMs);
    c.Field("SleepMsCountLabel", &ProfilingIngame::SleepMsCountLabel);
    c.Method("IncrSleepMs", &ProfilingIngame::IncrSleepMs);
    c.Method("DecrSleepMs", &ProfilingIngame::DecrSleepMs);
    c.Method("SetShaderLowQuanlity", &ProfilingIngame::SetShaderLowQuanlity);
    c.Method("SetShaderHighQuanlity", &ProfilingIngame::SetShaderHighQuanlity);
    c.Method("HideGUI", &ProfilingIngame::HideGUI);
    c.Method("FrameCap", &ProfilingIngame::FrameCap);
    c.Method("ReduceResolution", &ProfilingIngame::ReduceResolution);
    c.Method("FullResolution", &ProfilingIngame::FullResolution);
    c.Method("SetAA", &ProfilingIngame::SetAA);
}
