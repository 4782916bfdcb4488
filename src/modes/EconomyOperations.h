#pragma once
// The economy's server operations, asked and answered here: each sends its request through the
// server client's typed send and reacts to the accepted reply in place. The reactions are free
// functions of the run, never a popup's members (a reply can outlive the popup that asked for
// it): they find the popups afresh through their class-level instances when the reply arrives.
// Refusals take the server client's way (its popup with the server's message; status 4: the login
// scene); what else a refusal does is said at each operation. Each is false when nothing was sent
// (no server client, or the request could not be enciphered).
//
//   PopupEnergy::OnFillClick -> economy::RequestMuaTheLuc(n) -> HTTP::Send<Operation::MuaTheLuc>
//     -> accepted: the energy popup closes, the user data merges, "BuyTheLuc" plays,
//        "TheLucBuyFullSuccess" is logged
#include "net/records/EconomyRecords.h"

namespace game::economy {

// Buys `soluong` energy points with gems.
bool RequestMuaTheLuc(int soluong);

// What a granted video reward shows: its popup for a known kind and a positive amount (an energy
// reward brings the hidden gem shop back at once, a gem reward when its popup closes); for nothing
// to show, the shop comes back with a log line.
void ShowVideoReward(HTTPGetRewardFromWatchAdResponse::RewardType type, int amount);

// Claims a watched video's reward (its claim ids are of this moment). Accepted: the gem shop hides,
// the reward popup shows what came (an energy reward, or nothing to show, brings the shop back at
// once; a gem reward when its popup closes), the user data merges and the shop's video button is
// laid out again. Refused: the shop stays in view under the server's message.
bool RequestGetRewardWatchAd(HTTPGetRewardFromWatchAdRequest::RewardType rewardType);

// The day's reward of the chosen kind. The daily reward popup closes whatever the outcome
// (accepted: after the user data merged).
bool RequestGetDailyReward(HTTPGetDailyRewardsRequest request);

// Buys `exp` battle points with gems for node `updateID` of `treeEnum`, which the server then
// unlocks. Accepted: the gem shop closes, the user data merges and, with the hub up, the level-up
// and chapter-unlocked popups it brought open, the skill trees show the node unlocked, "UnlockSkill"
// plays and the battle-point exchange closes. A refused or unreadable reply closes the gem shop.
bool RequestMuaExp(int exp, UnlockTreeEnum treeEnum, int updateID);

// Buys gold with gems. Accepted: the user data merges; a bundle shows its success popup and the
// exchange closes; a simple purchase closes the network wait first, then runs the exchange's held
// action (which may send a request of its own).
bool RequestMuaGold(HTTPMuaGoldRequest request);

}  // namespace game::economy
