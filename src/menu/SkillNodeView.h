#pragma once
// The look shared by the node views of both generations of skill-tree screens (GUIUserSkillNode and
// UserSkillNode): the background found when the designer left it empty, the owned and locked looks,
// the hidden node, and the unlock effect that plays once and switches itself off.
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "menu/MenuHelpers.h"
#include "ui/UISprite.h"
#include "ui/UITouchCollider.h"

namespace game::skilltree {

inline constexpr const char* kUnlockEffect = "FX/Prefabs/GUI_UNLOCK";

// The first child's sprite, else the sprite of the child named "bkg".
template <class Node>
void FindBackground(Node& view) {
    if (view.bkgNode) return;
    engine::Transform* t = view.transform();
    if (t->childCount() > 0) view.bkgNode = t->GetChild(0)->gameObject()->template GetComponent<ui::UISprite>();
    if (!view.bkgNode)
        if (engine::Transform* b = t->Find("bkg")) view.bkgNode = b->gameObject()->template GetComponent<ui::UISprite>();
}

// Owned: full colour, no lock mark. Locked: greyed, with the lock mark unless the node is hidden.
template <class Node>
void ShowOwned(Node& view, ui::UISprite* bkg, bool owned, bool hidden) {
    if (bkg) bkg->color = owned ? engine::Color::white : engine::Color{150 / 255.0f, 150 / 255.0f, 150 / 255.0f, 1};
    if (owned || !hidden) menu::SetActive(view.sp_lock, !owned);
}

// Hides every part of the view and stops it taking touches.
template <class Node>
void HideAll(Node& view) {
    menu::SetActive(view._labelName, false);
    menu::SetActive(view.bkgNode, false);
    menu::SetActive(view.bkgText, false);
    menu::SetActive(view.sp_lock, false);
    menu::SetActive(view.sp_highligh, false);
    menu::SetActive(view.sp_dot, false);
    menu::SetActive(view.connectionRoot, false);
    if (auto* c = view.template GetComponent<ui::UITouchCollider>()) c->SetEnabled(false);
}

// Lays the unlock effect on the view (kept as its particleUnlock); its particles, or null.
template <class Node>
engine::ParticleSystem* SpawnUnlockEffect(Node& view) {
    engine::GameObject* proto = engine::Resources::LoadTemplate(kUnlockEffect);
    if (!proto) return nullptr;
    engine::GameObject* fx = engine::Instantiate(proto, view.transform());
    fx->transform()->SetLocalPosition({0, 0, 0});
    fx->transform()->SetLocalRotation(engine::Quaternion::identity);
    fx->transform()->SetLocalScale({1, 1, 1});
    fx->SetActive(true);
    view.particleUnlock = fx;
    return fx->template GetComponent<engine::ParticleSystem>();
}

// Stops a playing effect after `seconds` and switches it off.
inline engine::Routine StopEffectAfter(engine::Ref<engine::ParticleSystem> ps, float seconds) {
    if (!ps || !ps->isPlaying()) co_return;
    co_await engine::WaitForSeconds{std::fabs(seconds)};
    if (!ps) co_return;
    ps->Stop();
    ps->gameObject()->SetActive(false);
}

}  // namespace game::skilltree
