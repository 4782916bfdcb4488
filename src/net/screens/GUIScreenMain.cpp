/*
 * Keeps track of which container the hub's centre panel shows, and offers the hub's top-level
 * actions. Container changes go through SetCurrentContainer, which also sets hasCurrent_; until
 * then CheckCurrentContainer matches nothing, although current already reads MAIN. GUIScreenMain
 * registers itself in the world's singleton slot in Awake, so Instance gives null before that.
 */
#include "net/screens/GUIScreenMain.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/World.h"

namespace game {

using namespace engine;

bool CenterGadgetPanel::CheckCurrentContainer(GUI_CONTAINER_TYPE type) const {
    return hasCurrent_ && current == type;
}

void CenterGadgetPanel::SetCurrentContainer(GUI_CONTAINER_TYPE type) {
    // On the very first call this copies the initial MAIN, so previous never tells whether a
    // container was shown before.
    previous = current;
    current = type;
    hasCurrent_ = true;
    const std::pair<GUI_CONTAINER_TYPE, GameObject*> containers[] = {
        {GUI_CONTAINER_TYPE::MAIN, MainContainer.get()},
        {GUI_CONTAINER_TYPE::CAMPAIGN, CampaignContainer.get()},
        {GUI_CONTAINER_TYPE::UNLOCK_SYSTEM, UnlockSystemContainer.get()},
        {GUI_CONTAINER_TYPE::BASE, BaseContainer.get()},
    };
    // Containers that are not set in the scene are skipped; the type still becomes current without
    // an object to show.
    for (auto [t, go] : containers)
        if (go) go->SetActive(t == type);
}

void CenterGadgetPanel::Start() {
    // A container chosen before the first frame is kept; only an untouched panel falls back to
    // main.
    if (!hasCurrent_) DisplayMain();
}

GUIScreenMain* GUIScreenMain::Instance() {
    return World::Current().Singleton<GUIScreenMain>().get();
}

void GUIScreenMain::Awake() {
    World::Current().Singleton<GUIScreenMain>() = this;
}

void GUIScreenMain::OnClick_TopBack() {
    if (CenterGadget) CenterGadget->DisplayMain();
}

void GUIScreenMain::Quit() {
    Log::Info("QUIT");
    Application::Quit();
}

void GUIScreenMain::ChangeAvatarFromFB(const platform::SocialPicture& picture) {
    if (!picture.ok || !AvatarTexture) return;
    // A successful picture with an empty url keeps the present texture, and the avatar object is
    // still shown.
    if (!picture.url.empty()) AvatarTexture->mainTexture = picture.url;
    AvatarTexture->gameObject()->SetActive(true);
}

}  // namespace game

using engine::Behaviour;
using game::CenterGadgetPanel;
using game::GUIScreenMain;
using game::ScreenBase;
TAVIK_REGISTER(CenterGadgetPanel, Behaviour) {
    c.Field("MainContainer", &CenterGadgetPanel::MainContainer);
    c.Field("CampaignContainer", &CenterGadgetPanel::CampaignContainer);
    c.Field("UnlockSystemContainer", &CenterGadgetPanel::UnlockSystemContainer);
    c.Field("BaseContainer", &CenterGadgetPanel::BaseContainer);
    c.Method("DisplayMain", &CenterGadgetPanel::DisplayMain);
}
TAVIK_REGISTER(GUIScreenMain, ScreenBase) {
    c.Field("CenterGadget", &GUIScreenMain::CenterGadget);
    c.Field("AvatarTexture", &GUIScreenMain::AvatarTexture);
    c.Method("OnClick_TopBack", &GUIScreenMain::OnClick_TopBack);
    c.Method("Quit", &GUIScreenMain::Quit);
}
