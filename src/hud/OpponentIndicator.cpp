/*
 * Keeps a name label over a target by projecting the target's position into the game view and from
 * there onto the HUD. SetData must supply the target before the first Update, which otherwise
 * destroys the marker. An inactive target switches off the whole object, while one that is merely
 * off screen switches off only Root.
 */
#include "hud/OpponentIndicator.h"

#include "engine/Serialize.h"
#include "engine/World.h"
#include "hud/HudHelpers.h"

using namespace engine;

namespace game {

void OpponentIndicator::SetData(Transform* m_target, const std::string& name, float m_heightOffset) {
    target = m_target;
    textDiscriotion = name;
    // Only the height is replaced; x and z keep the values set on the field.
    heightOffset.y = m_heightOffset;
    mGameCamera = hud::GameCamera();
}

void OpponentIndicator::Show() {
    if (!gameObject()->activeInHierarchy()) gameObject()->SetActive(true);
}

void OpponentIndicator::Hide() {
    if (gameObject()->activeInHierarchy()) gameObject()->SetActive(false);
}

bool OpponentIndicator::IsVisible() const {
    return gameObject()->activeInHierarchy();
}

void OpponentIndicator::Update() {
    if (!target) {
        Destroy(gameObject());
        return;
    }
    if (!target->gameObject()->activeInHierarchy()) {
        gameObject()->SetActive(false);
        return;
    }
    // The camera may not have existed when SetData ran, so the lookup is repeated until it
    // succeeds.
    if (!mGameCamera) mGameCamera = hud::GameCamera();
    if (!mGameCamera) return;
    // The offset is added in world space: a target at (2, 0, 5) with offset (0, 1, 0) is projected
    // from (2, 1, 5).
    const Vector3 vp = hud::ToViewport(*mGameCamera, target->position() + heightOffset);
    if (!hud::OnScreen(vp)) {
        hud::SetActive(Root.get(), false);
        return;
    }
    hud::SetActive(Root.get(), true);
    if (auto world = hud::HudWorldPointOfViewport(gameObject(), vp)) {
        transform()->SetPosition(*world);
        hud::SnapLocalPosition(transform(), true);
    }
    // The opponent's name is another player's: shown as text, never as markup.
    if (ui::UILabel* label = textLb.get()) label->SetPlainText(textDiscriotion);
}

}  // namespace game

using engine::Behaviour;
using game::OpponentIndicator;
TAVIK_REGISTER(OpponentIndicator, Behaviour) {
    c.Field("heightOffset", &OpponentIndicator::heightOffset);
    c.Field("textLb", &OpponentIndicator::textLb);
    c.Field("Root", &OpponentIndicator::Root);
    c.Method("Show", &OpponentIndicator::Show);
    c.Method("Hide", &OpponentIndicator::Hide);
}
