/*
 * Sends the skill trees' unlock and reset requests and handles their replies. Each function first
 * checks that a client exists and that the request carries the user's GID, then moves the request
 * into the client's Send. The reply handlers capture nothing; they track the event and merge the
 * user data first, and only then look for the hub to update the trees and play the sound. That
 * order keeps the merged data even when the hub is gone by the time the reply arrives.
 */
#include "menu/MenuOperations.h"

#include "engine/Log.h"
#include "menu/GUIContainerUnlockSystem.h"
#include "menu/GUIScreenMain.h"
#include "menu/MenuHelpers.h"
#include "net/HTTP.h"
#include "net/services/TavikAnalytics.h"
#include "ui/UITools.h"

namespace game::menu {

using namespace engine;

namespace {

void Track(const std::string& name, const platform::AnalyticsParams& params = {}) {
    if (TavikAnalytics* analytics = TavikAnalytics::Instance()) analytics->TavikTrackingEvent(name, params);
}

UserInfoUpdateResult Merge(const std::optional<HTTPUserInfo>& data) {
    HTTP* http = HTTP::Existing();
    // Looks the client up anew, as the reply comes later than the send; without one the caller
    // gets a default result.
    return http ? http->ApplyUserData(data) : UserInfoUpdateResult{};
}

}  // namespace

bool RequestUpdateSkill(std::optional<HTTPUnlockUpdateRequest> request) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    if (!request || request->GID != http->UserInfo().GID) {
        Log::Warn("net: unlock request dropped (not the user's)");
        return false;
    }
    HTTP::OperationOptions o;
    o.stamp = false;  // the caller fills them
    return http->Send<Operation::UnlockUpdate>(
        std::move(*request),
        [](HTTPUnlockUpdateResponse& r) {
            Track("UnlockSystemUp", {{"Name", r.unlockNodeName}});
            const auto update = Merge(r.UpdateUserInfo);
            if (!GUIScreenMain::Instance()) return;
            // Only the tree update depends on the container; the sound and the chapter popup need
            // just the hub.
            if (GUIContainerUnlockSystem* trees = SkillTrees())
                trees->UpdateFromResponse(r.unlockTier, r.unlockNodeName);
            ui::UITools::PlaySound("UnlockSkill");
            // Comes after the merge, because ShowChapterUnlocked rebuilds the campaign container
            // from the merged records.
            if (update.chapterUnlocked) ShowChapterUnlocked();
        },
        std::move(o));
}

bool RequestResetSkill(std::optional<HTTPResetAllUnlockTreeRequest> request) {
    HTTP* http = HTTP::Existing();
    if (!http) return false;
    // The test for 0 and below matters while the user's own GID is 0: the comparison alone would
    // then let a request with GID 0 through.
    if (!request || request->GID <= 0 || request->GID != http->UserInfo().GID) {
        Log::Warn("net: unlock reset dropped (not the user's)");
        return false;
    }
    HTTP::OperationOptions o;
    o.stamp = false;
    return http->Send<Operation::ResetAllUnlockTree>(
        std::move(*request),
        [](HTTPResetAllUnlockTreeResponse& r) {
            Track("UnlockSystemResetAll");
            Merge(r.UpdateUserInfo);
            if (!GUIScreenMain::Instance()) return;
            if (GUIContainerUnlockSystem* trees = SkillTrees()) trees->OnReset();
            ui::UITools::PlaySound("ResetSkill");
        },
        std::move(o));
}

}  // namespace game::menu
