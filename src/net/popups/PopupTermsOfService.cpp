/*
 * Runs the terms popup from opening to closing. Create opens the template through the shared
 * instance slot and SetInfo puts it into one of its two forms. From then on CanConfirm decides
 * both how the button looks, through Update, and whether a press counts, through OnYesClick. Both
 * ways out end in DestroyPopup, but the acceptance is stored on the confirm path alone.
 */
#include "net/popups/PopupTermsOfService.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "ui/Localization.h"

using namespace engine;

namespace game {

Ref<PopupTermsOfService>& PopupTermsOfService::instance() {
    return World::Current().Singleton<PopupTermsOfService>();
}

PopupTermsOfService* PopupTermsOfService::Create(bool firstTime) {
    PopupTermsOfService* p = OpenInstance<PopupTermsOfService>(instance(), "PopupTermsOfService");
    if (p) p->SetInfo(firstTime);
    return p;
}

void PopupTermsOfService::SetInfo(bool firstTime) {
    if (!firstTime && checkbox) checkbox->gameObject()->SetActive(false);
    firstTimeInit = firstTime;
    if (yesLabel) yesLabel->SetText(ui::Localization::Get("BtnOk"));
    if (titleLabel) titleLabel->SetText(ui::Localization::Get("PopupTermsOfService_Title"));
    if (messageLabel) messageLabel->SetText(ui::Localization::Get("PopupTermsOfService_Info"));
    if (acceptLabel) acceptLabel->SetText(ui::Localization::Get("PopupTermsOfService_Accept"));
    Update();  // the button's look is right before the first frame
}

// In the first-launch form an unassigned checkbox counts as not ticked, so confirming stays
// blocked; the other form never looks at the box.
bool PopupTermsOfService::CanConfirm() const {
    return !firstTimeInit || (checkbox && checkbox->value());
}

void PopupTermsOfService::Update() {
    if (okBtnSpr) okBtnSpr->SetEnabled(CanConfirm());
}

void PopupTermsOfService::OnYesClick() {
    // Tested here too, because okBtnSpr changes just the look and may be unset.
    if (!CanConfirm()) return;
    if (firstTimeInit) {
        // Skipped in the read-only form, so confirming there leaves the stored value as it was.
        PlayerPrefs::SetInt(kFirstTimeLoginKey, 1);
    }
    DestroyPopup();
}

void PopupTermsOfService::OnBackBtnClick() {
    DestroyPopup();
}

void PopupTermsOfService::DestroyPopup() {
    CloseInstance(instance(), true);
}

}  // namespace game

using game::PopupBase;
using game::PopupTermsOfService;
TAVIK_REGISTER(PopupTermsOfService, PopupBase) {
    c.Field("titleLabel", &PopupTermsOfService::titleLabel);
    c.Field("messageLabel", &PopupTermsOfService::messageLabel);
    c.Field("acceptLabel", &PopupTermsOfService::acceptLabel);
    c.Field("yesLabel", &PopupTermsOfService::yesLabel);
    c.Field("checkbox", &PopupTermsOfService::checkbox);
    c.Field("okBtnSpr", &PopupTermsOfService::okBtnSpr);
    c.Field("firstTimeInit", &PopupTermsOfService::firstTimeInit);
    c.Method("OnYesClick", &PopupTermsOfService::OnYesClick);
    c.Method("OnBackBtnClick", &PopupTermsOfService::OnBackBtnClick);
}
