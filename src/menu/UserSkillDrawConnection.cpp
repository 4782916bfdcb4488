/*
 * Draws the lines between skill-tree nodes and hands connectors a text background. DrawLine clones
 * one of two template lines under the source object and sizes the clone from the target's local
 * position, so the target must already be placed. LineConnectionNodeInTree works through one
 * sprite held by the World: an instance with bkgTextTemp publishes it on each Update, and an
 * instance without bkgText clones it once it is there.
 */
#include "menu/UserSkillDrawConnection.h"

#include <cmath>

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "ui/UISprite.h"
#include "ui/UIWidget.h"

namespace game {

using namespace engine;

namespace {

// Rounded to the nearest whole number, halves to the even one.
int RoundEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}

// Keeping the sprite in a World system instead of a plain static gives each World its own.
struct LineTextBackground : EngineSystem {
    explicit LineTextBackground(World&) {}
    Ref<ui::UISprite> sprite;
};

}  // namespace

void UserSkillDrawConnection::Start() {
    // The templates are only cloned, not shown themselves; DrawLine switches each clone on.
    if (lineNgangPrefab) lineNgangPrefab->SetActive(false);
    if (lineDocPrefab) lineDocPrefab->SetActive(false);
}

void UserSkillDrawConnection::DrawLine(GameObject* O_From, GameObject* O_To) {
    if (!O_From || !O_To) return;
    const Vector3 p = O_To->transform()->localPosition();
    GameObject* line = nullptr;
    ui::UIWidget* widget = nullptr;
    if (p.y > 2 || p.y < -2) {
        if (!lineNgangPrefab) return;
        line = Instantiate(lineNgangPrefab.get(), O_From->transform());
        line->SetActive(true);
        if (p.y < -2) line->transform()->SetLocalRotation(Quaternion::Euler(180, 0, 0));
        widget = line->GetComponent<ui::UIWidget>();
        if (widget) widget->SetHeight(RoundEven(p.y > 2 ? p.y : -p.y));
    } else {
        if (!lineDocPrefab) return;
        line = Instantiate(lineDocPrefab.get(), O_From->transform());
        line->SetActive(true);
        line->transform()->SetLocalPosition({p.x, p.y, 0});
        widget = line->GetComponent<ui::UIWidget>();
    }
    if (widget) widget->SetWidth(RoundEven(p.x));
}

Ref<ui::UISprite>& LineConnectionNodeInTree::bkgTextStatic() {
    return World::Current().GetSystem<LineTextBackground>().sprite;
}

void LineConnectionNodeInTree::Update() {
    // Publishing comes before the early returns, so the template's owner can also take its copy in
    // this same Update.
    if (bkgTextTemp) bkgTextStatic() = bkgTextTemp;
    if (bkgText) return;
    ui::UISprite* shared = bkgTextStatic().get();
    // Nothing is published yet; bkgText stays empty, so the next Update tries again.
    if (!shared) return;
    GameObject* copy = Instantiate(shared->gameObject(), transform());
    copy->transform()->SetLocalPosition({53, 0, 0});
    copy->transform()->SetLocalScale({1, 1, 1});
    copy->transform()->SetLocalRotation(Quaternion::identity);
    bkgText = copy->GetComponent<ui::UISprite>();
}

}  // namespace game

using engine::Behaviour;
using game::LineConnectionNodeInTree;
using game::UserSkillDrawConnection;
TAVIK_REGISTER(UserSkillDrawConnection, Behaviour) {
    c.Field("lineNgangPrefab", &UserSkillDrawConnection::lineNgangPrefab);
    c.Field("lineDocPrefab", &UserSkillDrawConnection::lineDocPrefab);
}
TAVIK_REGISTER(LineConnectionNodeInTree, Behaviour) {
    c.Field("Node1", &LineConnectionNodeInTree::Node1);
    c.Field("Node2", &LineConnectionNodeInTree::Node2);
    c.Field("bkgTextTemp", &LineConnectionNodeInTree::bkgTextTemp);
    c.Field("bkgText", &LineConnectionNodeInTree::bkgText);
}
