/*
 * Builds a row of event buttons and answers their clicks. Init throws the old buttons away and
 * CreateEvent makes each new one, asking the lock checks for its texts, colours and particles. The
 * click handlers ask the same checks again and either show a lock message or open the mode's
 * popup, so a button's look and the outcome of a click are decided separately. TurnOn shows the
 * root and rebuilds the row.
 */
#include "menu/LeftGadgetPanel.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/PopupYes.h"
#include "foundation/UlqDebug.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "net/HTTP.h"
#include "net/services/PushNotificationManager.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"
#include "ui/UITouchCollider.h"

namespace game {

using namespace engine;

namespace {

Color Rgba(int r, int g, int b, int a) {
    // Maps 0-255 to 0-1, so an alpha of 180 becomes about 0.71.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

platform::TimeSpan TimeToNextWeekly() {
    const GamerInfo* g = menu::Profile();
    const HTTPUserInfo* u = menu::User();
    // Zero when profile or user is missing; CountdownTimer ends at once on zero.
    return g && u ? g->GetTimeToNextWeeklyEvent(u->CurrentServerTime()) : platform::TimeSpan{};
}

void LockMessage(const char* title, const char* message) {
    PopupYes::Create(menu::Text(title), menu::Text("OK"), nullptr, menu::Text(message));
}

}  // namespace

// ---- the button

void SpecialEventButton::SetData(SpecicalEventType type, const std::string& textureName,
                                 const std::string& text_center, const std::string& text_bottom,
                                 GameObject* clickTarget, const std::string& clickMethod, bool isNeedtoWait) {
    _type = type;
    const std::string path = std::string(RESOURCE_FOLDER) + textureName;
    menu::SetTexture(texture_Normal.get(), path);
    menu::SetTexture(texture_Grayscale.get(), path);
    menu::SetText(lb_Center, text_center);
    menu::SetText(lb_Bottom, text_bottom);
    const bool waitingWeek = type == SpecicalEventType::WEEK && isNeedtoWait;
    menu::SetActive(sp_clock, waitingWeek);
    // A locked FARM or PVP label gets white here, but SetColorBottom below turns it black whenever
    // sp_bottom is set.
    if (lb_Bottom) lb_Bottom->color = waitingWeek ? Color::black : Color::white;
    if (clickTarget && !clickMethod.empty())
        if (auto* button = GetComponent<ui::UIButton>()) button->onClick.Add(clickTarget, clickMethod);
    SetColorBottom(type, isNeedtoWait);
}

void SpecialEventButton::SetColorBottom(SpecicalEventType type, bool isNeedtoWait) {
    if (!sp_bottom) return;
    if (!isNeedtoWait) {
        switch (type) {
            case SpecicalEventType::PVP:
                sp_bottom->color = Rgba(200, 30, 0, 180);
                break;
            case SpecicalEventType::WEEK:
                sp_bottom->color = Rgba(1, 107, 168, 180);
                break;
            case SpecicalEventType::FARM:
                sp_bottom->color = Rgba(255, 160, 0, 180);
                break;
        }
        if (lb_Center) lb_Center->color = Rgba(255, 255, 255, 255);
    } else {
        // Waiting or locked buttons share one opaque grey whatever their type, while the open
        // colours above are partly transparent.
        sp_bottom->color = Rgba(140, 140, 140, 255);
        if (lb_Center) lb_Center->color = Rgba(140, 140, 140, 255);
        if (lb_Bottom) lb_Bottom->color = Color::black;
    }
}

void SpecialEventButton::SetParticles(SpecicalEventType type, bool active) {
    // The effect is created once, under sp_bottom, even when active is false. Later calls only
    // show or hide it, so a different type then has no influence; an effect that is already set is
    // used as it is.
    if (!effect && sp_bottom) {
        const char* path = type == SpecicalEventType::PVP    ? "FX/Prefabs/GUI_EVENT_BUTTON_PVP"
                           : type == SpecicalEventType::WEEK ? "FX/Prefabs/GUI_EVENT_BUTTON_WEEKLY"
                                                             : "FX/Prefabs/GUI_EVENT_BUTTON_FARM";
        if (GameObject* proto = Resources::LoadTemplate(path))
            effect = Instantiate(proto, sp_bottom->transform());
    }
    menu::SetActive(effect, active);
}

void SpecialEventButton::SetLook(bool isLock) {
    // The flag is only recorded here; the panel's click handlers do not read it.
    _isLock = isLock;
    if (isLock)
        Lock();
    else
        Unlock();
}

void SpecialEventButton::Lock() {
    menu::SetActive(texture_Normal, false);
    menu::SetActive(texture_Grayscale, true);
}

void SpecialEventButton::Unlock() {
    menu::SetActive(texture_Normal, true);
    menu::SetActive(texture_Grayscale, false);
}

void SpecialEventButton::OnTimer(platform::TimeSpan remaining) {
    if (isActiveAndEnabled()) StartCoroutine(CountdownTimer(remaining));
}

Routine SpecialEventButton::CountdownTimer(platform::TimeSpan remaining) {
    const platform::TimeSpan step = platform::TimeSpan::FromSeconds(1);
    auto* collider = GetComponent<ui::UITouchCollider>();
    // Shows the time left and takes off one second per wait: 3.5 s gives labels for 3.5, 2.5 and
    // 1.5, then 0.5 ends the loop. A zero span skips the loop and unlocks at once, which is how an
    // already open weekly event passes through.
    while (remaining.TotalSeconds() > 1.0) {
        menu::SetText(lb_Bottom, fmt::format("{}d - {:02d}:{:02d}:{:02d}", remaining.Days(),
                                             remaining.Hours(), remaining.Minutes(), remaining.Seconds()));
        remaining = remaining - step;
        if (collider) collider->SetEnabled(true);
        co_await WaitForSeconds{1};
    }
    if (collider) collider->SetEnabled(true);
    // Changes only the flag and the textures; whether a click opens the event is still up to
    // CheckWeekly.
    _isLock = false;
    Unlock();
}

// ---- the column

bool LeftGadgetPanel::isFarmLocked() const {
    // Farm stays locked until the chapter at index 0 is clear; a missing client or record also
    // means locked.
    const ChapterInfo* first = menu::ChapterRecord(0);
    return !menu::Client() || !first || !first->IsChapterClear();
}

bool LeftGadgetPanel::isFarmHighlight() const {
    const ChapterInfo* latest = menu::LatestChapter("LeftGadgetPanel");
    return latest && latest->IsChapterClear();
}

bool LeftGadgetPanel::CheckWeekly() const {
    const GamerInfo* g = menu::Profile();
    const HTTPUserInfo* u = menu::User();
    return !g || !u || g->IsNeedWaitForNextWeeklyEvent(u->CurrentServerTime());
}

bool LeftGadgetPanel::CheckPVP() const {
    const OtherConfig* other = menu::Other();
    const ChapterInfo* latest = menu::LatestChapter("LeftGadgetPanel");
    // True means locked. With a required chapter index of 2, a latest index of 1 is locked
    // outright; from 2 on, the required mission in chapter 2 decides.
    if (!other || !latest || latest->ChapterIdx < other->PVPChapterOpenRequite) return true;
    return !menu::IsMissionClear(other->PVPChapterOpenRequite, other->PVPMissionOpenRequite);
}

void LeftGadgetPanel::Init() {
    // Slots are 192 apart, so the three buttons land at x = 88, 280 and 472, in the order of the
    // CreateEvent calls below.
    _startPos = {88, 0, 0};
    _offset = {192, 0, 0};
    for (const Ref<GameObject>& b : buttons_)
        if (b) {
            // Hidden first so that an old button is not seen next to its replacement if it
            // outlives this call.
            b->SetActive(false);
            Destroy(b.get());
        }
    // CreateEvent takes the slot from the size of buttons_; without this, the next FARM button
    // would go to x = 664.
    buttons_.clear();
    list_SpecialEventButton.clear();
    CreateEvent(SpecicalEventType::FARM);
    CreateEvent(SpecicalEventType::WEEK);
    CreateEvent(SpecicalEventType::PVP);
    // CreateEvent returns before it hides the template when m_rootEvent is unset, so it is hidden
    // here as well.
    menu::SetActive(EventButtonPrefab, false);
}

void LeftGadgetPanel::CreateEvent(SpecicalEventType type) {
    if (!EventButtonPrefab || !m_rootEvent) return;
    // Switched on for the copy only, so that the new button starts active, as OnTimer requires.
    EventButtonPrefab->SetActive(true);
    GameObject* go = Instantiate(EventButtonPrefab.get(), m_rootEvent->transform());
    EventButtonPrefab->SetActive(false);
    if (!go) return;
    buttons_.emplace_back(go);
    const int count = static_cast<int>(buttons_.size());
    go->transform()->SetLocalPosition(_startPos + _offset * static_cast<float>(count - 1));
    SpecialEventButton* button = go->GetComponent<SpecialEventButton>();
    switch (type) {
        case SpecicalEventType::FARM: {
            go->SetName("Btn_Farm");
            if (!button) break;
            // A copy without the component keeps its slot in buttons_ but gets no click handler
            // and is not listed.
            const bool locked = isFarmLocked();
            button->SetData(type, menu::Text("FarmBtnTexture"), menu::Text("FarmBtnCenterText"),
                            menu::Text(locked ? "FarmBtnBottomText_Lock" : "FarmBtnBottomText_Unlock"),
                            gameObject(), "OnFarmClick", locked);
            button->SetLook(locked);
            // A locked farm button does not even load its effect, unlike the other two, which
            // create it hidden.
            if (!locked) button->SetParticles(type, isFarmHighlight());
            break;
        }
        case SpecicalEventType::WEEK: {
            go->SetName("btn_WeeklyEvent");
            if (!button) break;
            const bool waiting = CheckWeekly();
            const platform::TimeSpan left = waiting ? TimeToNextWeekly() : platform::TimeSpan{};
            const std::string bottom =
                waiting ? fmt::format("{:02d}d - {:02d}:{:02d}", left.Days(), left.Hours(), left.Minutes())
                        : menu::Text("WeeklyEventGo");
            button->SetData(type, menu::Text("WeekEventBtnTexture"), menu::Text("WeekEventCenterText"),
                            bottom, gameObject(), "OnEventWeekClick", waiting);
            button->SetLook(waiting);
            button->SetParticles(type, !waiting);
            // Days() drops the part day, so 2 days and 5 hours give 3; an open event gives 1.
            if (PushNotificationManager* push = PushNotificationManager::Instance())
                push->SetPushEventData(waiting ? left.Days() + 1 : 1);
            button->OnTimer(left);
            break;
        }
        case SpecicalEventType::PVP: {
            go->SetName("btn_Pvp");
            if (!button) break;
            const bool locked = CheckPVP();
            button->SetData(type, menu::Text("PVPEventBtnTexture"), menu::Text("PVPEventCenterText"),
                            menu::Text(locked ? "PVPEventBottomText_Lock" : "PVPEventBottomText_Unlock"),
                            gameObject(), "OnEventPVPClick", locked);
            button->SetLook(locked);
            button->SetParticles(type, !locked);
            break;
        }
    }
    if (button) list_SpecialEventButton.emplace_back(button);
}

void LeftGadgetPanel::OnFarmClick() {
    UlqDebug::Log("OnFarmClick");
    // Asked again at click time, because the state may have changed since the button was made.
    if (isFarmLocked()) {
        LockMessage("FarmLockTitle", "FarmLockMess");
        return;
    }
    if (Tutorial::IsShowing("Tut_Farm")) Tutorial::Next();
    MenuServices::Modes("the older farm popup").OpenFarmInfo(currentChapter);
}

void LeftGadgetPanel::OnEventWeekClick() {
    UlqDebug::Log("OnEventWeekClick");
    if (CheckWeekly())
        LockMessage("WeeklyEventLockTitle", "WeeklyEventLockMess");
    else
        MenuServices::Modes("the weekly event popup").OpenWeeklyEventInfo();
}

void LeftGadgetPanel::OnEventPVPClick() {
    UlqDebug::Log("OnEventPVPClick");
    if (CheckPVP())
        LockMessage("PVPLockTitle", "PVPLockMess");
    else
        MenuServices::Modes("the player-versus-player popup").OpenPVPInfo();
}

void LeftGadgetPanel::TurnOff() {
    menu::SetActive(m_rootEvent, false);
}

void LeftGadgetPanel::TurnOn() {
    // The root must be active before Init, because OnTimer only starts the countdown on an active
    // button.
    menu::SetActive(m_rootEvent, true);
    Init();
}

}  // namespace game

using engine::Behaviour;
using game::LeftGadgetPanel;
using game::SpecialEventButton;
TAVIK_REGISTER(SpecialEventButton, Behaviour) {
    c.Field("texture_Normal", &SpecialEventButton::texture_Normal);
    c.Field("texture_Grayscale", &SpecialEventButton::texture_Grayscale);
    c.Field("lb_Center", &SpecialEventButton::lb_Center);
    c.Field("lb_Bottom", &SpecialEventButton::lb_Bottom);
    c.Field("sp_bottom", &SpecialEventButton::sp_bottom);
    c.Field("sp_clock", &SpecialEventButton::sp_clock);
    c.Field("effect", &SpecialEventButton::effect);
}
TAVIK_REGISTER(LeftGadgetPanel, Behaviour) {
    c.Field("m_rootEvent", &LeftGadgetPanel::m_rootEvent);
    c.Field("EventButtonPrefab", &LeftGadgetPanel::EventButtonPrefab);
    // The click method names must match the strings CreateEvent passes to SetData.
    c.Method("OnFarmClick", &LeftGadgetPanel::OnFarmClick);
    c.Method("OnEventWeekClick", &LeftGadgetPanel::OnEventWeekClick);
    c.Method("OnEventPVPClick", &LeftGadgetPanel::OnEventPVPClick);
    c.Method("TurnOff", &LeftGadgetPanel::TurnOff);
    c.Method("TurnOn", &LeftGadgetPanel::TurnOn);
}
