/*
 * Places a text and ammo label over an item and shares the spot with the item's own indicator.
 * Show hides that indicator and remembers having done so; Hide brings it back only in that case.
 * Update moves the label and fills in its texts but leaves visibility to Show and Hide. Without a
 * target, the first Update destroys the object.
 */
#include "hud/PickableIndicator.h"

#include "engine/Serialize.h"
#include "engine/World.h"
#include "hud/HudHelpers.h"
#include "hud/IndicatorCreator.h"

using namespace engine;

namespace game {

void PickableIndicator::SetData(Transform* m_target, const std::string& text, const std::string& ammo,
                                float m_heightOffset) {
    textDiscriotion = text;
    textAmmo = ammo;
    // An item without ammo text gets no bullet sprite.
    if (ammo.empty()) hud::SetActive(BulletSprite, false);
    target = m_target;
    heightOffset.y = m_heightOffset;
    mGameCamera = hud::GameCamera();
    m_TargetPickableItem = m_target ? m_target->gameObject()->GetComponent<IPickableItem>() : nullptr;
}

void PickableIndicator::Show(bool highlight) {
    if (!IsVisible()) hud::SetActive(Root.get(), true);
    // The colour is set even when the label is already visible, so a repeated call can switch the
    // highlight on or off.
    const Color c = highlight ? Color(0, 1, 0, 1) : Color::white;
    if (textLb) textLb->color = c;
    if (AmmoLb) AmmoLb->color = c;
    IIndicatorCreator* creator = target ? target->gameObject()->GetComponent<IIndicatorCreator>() : nullptr;
    // A second Show finds the indicator already hidden and leaves the flag set, so the next Hide
    // still restores it.
    if (creator && creator->IsIndicatorActive()) {
        IsNeedReactiveIndicatorCreator = true;
        creator->HideIndicator();
    }
}

void PickableIndicator::Hide() {
    if (IsVisible()) hud::SetActive(Root.get(), false);
    if (!target) return;
    IIndicatorCreator* creator = target->gameObject()->GetComponent<IIndicatorCreator>();
    // An indicator that was inactive before Show stays off. Clearing the flag makes a repeated
    // Hide harmless.
    if (creator && IsNeedReactiveIndicatorCreator) {
        IsNeedReactiveIndicatorCreator = false;
        creator->ShowIndicator();
    }
}

bool PickableIndicator::IsVisible() const {
    // A missing Root counts as not visible.
    return Root && Root->activeInHierarchy();
}

void PickableIndicator::Update() {
    if (!target) {
        Destroy(gameObject());
        return;
    }
    if (!target->gameObject()->activeInHierarchy()) return;
    if (!mGameCamera) mGameCamera = hud::GameCamera();
    if (!mGameCamera) return;
    const Vector3 vp = hud::ToViewport(*mGameCamera, target->position() + heightOffset);
    // Off screen, the label keeps its last place and texts.
    if (!hud::OnScreen(vp)) return;
    if (auto world = hud::HudWorldPointOfViewport(gameObject(), vp)) {
        transform()->SetPosition(*world);
        hud::SnapLocalPosition(transform(), false);
    }
    hud::SetText(textLb.get(), textDiscriotion);
    hud::SetText(AmmoLb.get(), textAmmo);
}

}  // namespace game

using engine::Behaviour;
using game::PickableIndicator;
TAVIK_REGISTER(PickableIndicator, Behaviour) {
    c.Field("heightOffset", &PickableIndicator::heightOffset);
    c.Field("Root", &PickableIndicator::Root);
    c.Field("textLb", &PickableIndicator::textLb);
    c.Field("AmmoLb", &PickableIndicator::AmmoLb);
    c.Field("BulletSprite", &PickableIndicator::BulletSprite);
    c.Method("Show", &PickableIndicator::Show);
    c.Method("Hide", &PickableIndicator::Hide);
}
