/*
 * Runs the laser net as one coroutine: ask for open hatches, make the beams one by one, wait, then
 * close and deactivate. The beams are kept in a list that TransformerBossAnimation walks in its
 * LateUpdate, through UpdateLaserUnit, to keep their starts on the moving body. Open requests are
 * counted here so that each is given back, whether the net runs to its end or the skill is
 * disabled.
 */
#include "bosses/TransformerSkillBomXang.h"

#include <algorithm>

#include "bosses/BossCommon.h"
#include "bosses/TransformerBossAnimation.h"
#include "bosses/TransformerLazerUnit.h"
#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/LineRenderer.h"
#include "foundation/SceneHelpers.h"
#include "missionapi/MissionApi.h"

namespace game {

using engine::Transform;
using engine::Vector3;

TAVIK_REGISTER(TransformerSkillBomXang, TransformerSkillBase) {
    using S = TransformerSkillBomXang;
    c.Field("RandomPositionList", &S::RandomPositionList);
    c.Field("NumberBomXangEachTurn", &S::NumberBomXangEachTurn);
    c.Field("LazerUnitPrefab", &S::LazerUnitPrefab);
    c.Field("mLineRenderer", &S::mLineRenderer);
    c.Field("BomXangTime", &S::BomXangTime);
    c.Field("AudioClip", &S::AudioClip);
    c.Field("BossAnimation", &S::BossAnimation);
}

void TransformerSkillBomXang::init() {
    TransformerSkillBase::init();
    if (!mLineRenderer) mLineRenderer = GetComponent<engine::LineRenderer>();
    // The skill's own line shows only between SetActive and DeActive.
    if (mLineRenderer) mLineRenderer->SetEnabled(false);
    mAudioSource = bosses::AddSource(gameObject());
}

void TransformerSkillBomXang::SetActive() {
    TransformerSkillBase::SetActive();
    if (mLineRenderer) mLineRenderer->SetEnabled(true);
}

void TransformerSkillBomXang::DeActive() {
    TransformerSkillBase::DeActive();
    if (mLineRenderer) mLineRenderer->SetEnabled(false);
}

std::vector<engine::Ref<Transform>> TransformerSkillBomXang::ChooseGroundPoints() const {
    std::vector<engine::Ref<Transform>> pool;
    for (const auto& p : RandomPositionList) {
        if (!p) continue;
        // A point listed twice enters the pool once, so two beams of a net cannot share it.
        if (std::none_of(pool.begin(), pool.end(), [&](const engine::Ref<Transform>& q) { return q.get() == p.get(); }))
            pool.push_back(p);
    }
    // A partial shuffle: the first n entries are a uniform draw without repetition.
    const size_t n = std::min(pool.size(), static_cast<size_t>(std::max(0, NumberBomXangEachTurn)));
    // With 5 points and n = 3, the draws pick from indices 0 to 4, then 1 to 4, then 2 to 4; a
    // point already taken is out of reach.
    for (size_t i = 0; i < n; ++i) {
        const size_t j = i + static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size() - i)));
        std::swap(pool[i], pool[j]);
    }
    pool.resize(n);
    return pool;
}

void TransformerSkillBomXang::DoAction() {
    TransformerSkillBase::DoAction();
    // A start callback run by the base may already have ended the skill, and then no net is made.
    if (!Active) return;
    StartCoroutine(Net(ChooseGroundPoints()));
}

// The points are taken by value, because the coroutine needs them long after DoAction has
// returned.
engine::Routine TransformerSkillBomXang::Net(std::vector<engine::Ref<Transform>> points) {
    if (BossAnimation) {
        BossAnimation->RequestOpen();
        ++openRequests_;
    }
    co_await engine::WaitForSeconds{1};
    int made = 0;
    for (const auto& point : points) {
        if (made >= NumberBomXangEachTurn) break;
        // A point can be destroyed during the waits, so it is checked again here; skipping it
        // costs no time.
        if (!point) continue;
        bosses::PlayClip(mAudioSource, AudioClip);
        if (LazerUnitPrefab) {
            if (engine::GameObject* beam = engine::Instantiate(LazerUnitPrefab, transform())) {
                beam->transform()->SetLocalScale(Vector3::one);
                beam->transform()->SetPosition(Vector3::zero);
                beam->AddComponent<DestroySelfTimer>()->Timer = BomXangTime;
                if (auto* unit = beam->GetComponent<TransformerLazerUnit>()) {
                    // The end point is fixed at this moment and does not follow the ground point
                    // afterwards.
                    unit->Init(transform()->position(), point->position());
                    ListLaser.emplace_back(unit);
                }
            }
        } else {
            LogMissingOnce("TransformerSkillBomXang.LazerUnitPrefab", "a laser net without a beam template");
        }
        ++made;
        co_await engine::WaitForSeconds{3};
    }
    // With three beams and BomXangTime 10, beams appear at 1, 4 and 7 s, the loop ends at 10 s and
    // the net at 20 s. The last beam is gone at about 17 s, before the hatches close.
    co_await engine::WaitForSeconds{BomXangTime};
    CloseHatches();
    DeActive();
}

void TransformerSkillBomXang::UpdateLaserUnit() {
    // A beam already marked for destruction can still have a live reference, so the mark is tested
    // too.
    std::erase_if(ListLaser, [](const engine::Ref<TransformerLazerUnit>& u) { return !u || u->gameObject()->destroyPending(); });
    const Vector3 start = transform()->position();
    // Only the start moves; the beam swings around its unchanged end point.
    for (const auto& unit : ListLaser) unit->UpdateLazer(start, unit->EndPoint);
}

void TransformerSkillBomXang::CloseHatches() {
    // Counting down to 0 makes a second call do nothing, so the end of the net and OnDisable can
    // both call it.
    for (; openRequests_ > 0; --openRequests_)
        if (BossAnimation) BossAnimation->RequestClose();
}

void TransformerSkillBomXang::OnDisable() { CloseHatches(); }

}  // namespace game
