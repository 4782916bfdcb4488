#pragma once
// The menu hub screen ("GUI/Screens/GUIScreenMain"), reduced to what the screen frame and the
// back-key chain use: the centre panel's current container, the top back action, quit, and the top
// panel's avatar. The hub's real menus (campaign, skill trees, base, event buttons, top bar data)
// come with the menu code and build on these.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "net/screens/ScreenBase.h"
#include "platform/SocialLogin.h"
#include "ui/UITexture.h"

namespace game {

enum class GUI_CONTAINER_TYPE { MAIN = 0, CAMPAIGN = 1, UNLOCK_SYSTEM = 5, BASE = 8 };

// The hub's centre panel: which container (main, campaign, skill trees, base) is shown. It has no
// current container until it first starts (a hub loaded but never shown claims nothing).
class CenterGadgetPanel : public engine::Behaviour {
public:
    GUI_CONTAINER_TYPE current = GUI_CONTAINER_TYPE::MAIN;
    GUI_CONTAINER_TYPE previous = GUI_CONTAINER_TYPE::MAIN;
    // Optional container objects: the current one is shown, the others hidden.
    engine::Ref<engine::GameObject> MainContainer, CampaignContainer, UnlockSystemContainer, BaseContainer;

    // The current container is `type` (false before the panel has one).
    bool CheckCurrentContainer(GUI_CONTAINER_TYPE type) const;
    // Shows the main container and makes it current.
    void DisplayMain() { SetCurrentContainer(GUI_CONTAINER_TYPE::MAIN); }
    // Shows `type`'s container, hides the others; the old current one becomes `previous`.
    void SetCurrentContainer(GUI_CONTAINER_TYPE type);

    void Start() override;

private:
    bool hasCurrent_ = false;
};

class GUIScreenMain : public ScreenBase {
public:
    // The hub of the current scene; null outside it.
    static GUIScreenMain* Instance();

    engine::Ref<CenterGadgetPanel> CenterGadget;
    engine::Ref<ui::UITexture> AvatarTexture;

    CenterGadgetPanel* centerGadgetPanel() const { return CenterGadget.get(); }
    // The top back button: back to the main container.
    void OnClick_TopBack();
    // Logs "QUIT" and quits the application.
    void Quit();
    // The social picture request's completion: a picture shows the avatar texture, else nothing.
    void ChangeAvatarFromFB(const platform::SocialPicture& picture);

    void Awake() override;
};

}  // namespace game
