// Economy operations against the real game server (tools/gameserver, a child process): purchases,
// daily and video rewards and the unlock tree change the user data as the reply says; refusals show
// the server's reason and change nothing.
#include <gtest/gtest.h>

#include "net/tests/NetTestSupport.h"

namespace game {
namespace {

using testing::GameServerFixture;
using testing::NetFixture;
using testing::RecordingLoginFlow;
using RewardType = HTTPGetRewardFromWatchAdRequest::RewardType;

// The currencies of the user data, to compare before and after a request.
struct Wallet {
    int gem = 0, gold = 0, theLuc = 0, bp = 0;
    // The defaulted comparison covers each currency, so one EXPECT_EQ checks them together. A
    // currency added to the struct joins that check by itself, but operator<< and the positional
    // lists in Now() and the case tables must be extended by hand.
    bool operator==(const Wallet&) const = default;
};
// googletest finds this overload through the namespace of Wallet and uses it to print both sides
// of a failed comparison in readable form.
std::ostream& operator<<(std::ostream& os, const Wallet& w) {
    return os << "{gem " << w.gem << ", gold " << w.gold << ", energy " << w.theLuc << ", bp " << w.bp << "}";
}

class HttpGameServerEconomyTest : public GameServerFixture {
protected:
    // Copies the balances, so a later reply cannot alter a snapshot already taken. Gamer is
    // dereferenced without a check, so a login must have filled it first. The braces initialise by
    // position and have to follow the order of the fields in Wallet.
    Wallet Now() const {
        const auto& g = *http->UserInfo().Gamer;
        return {g.Gem, g.Gold, g.TheLuc, g.BattlePoint};
    }
    // Meant to be streamed into a failed assertion. The empty test comes first because messages[0]
    // on an empty list is undefined.
    std::string FirstPopup() const {
        return popups->messages.empty() ? "" : popups->messages[0].title + ": " + popups->messages[0].message;
    }
};

// An operation as its asker sends it (the reactions are the asking folder's: src/modes, the skill
// trees' src/menu): the accepted reply's user data merges. The unlock requests carry their own
// user id and token.
template <Operation Op>
void Send(HTTP& h, typename OperationTraits<Op>::Request request) {
    HTTP::OperationOptions o;
    // With stamp on, the caller leaves user id and token out of its request. The bad-token test
    // builds on this: it changes only the token in UserInfo() and expects the stamped operations
    // to be refused as well.
    o.stamp = Op != Operation::UnlockUpdate && Op != Operation::ResetAllUnlockTree;
    // The handler holds the client by reference and runs when the reply is pumped, so the client
    // has to outlive the request.
    h.Send<Op>(std::move(request), [&h](typename OperationTraits<Op>::Response& r) {
        // Replies name their user data either UInfo or UpdateUserInfo. The requires test picks the
        // member at compile time, and a reply type with neither one does not compile.
        if constexpr (requires { r.UInfo; })
            h.ApplyUserData(r.UInfo);
        else
            h.ApplyUserData(r.UpdateUserInfo);
    }, std::move(o));
}
HTTPMuaTheLucRequest Energy(int points) {
    HTTPMuaTheLucRequest request;
    request.TheLucCount = points;
    return request;
}
// One request both buys battle points and names the node to unlock with them, which is why a
// refusal over the node has to take back the purchase too.
HTTPMuaExpRequest Exp(int exp, UnlockTreeEnum tree, int node) {
    HTTPMuaExpRequest request;
    request.Exp = exp;
    request.Tree = tree;
    request.UpdateID = node;
    return request;
}

// A new account: 50 gems, 2000 gold, full energy (60), no battle points (Other.json, server options).
struct AcceptedCase {
    const char* name;
    // Each case builds a different request type, and the std::function hides that so they all fit
    // one table.
    std::function<void(HTTP&)> send;
    // Signed differences, added to the balances read just before the request.
    Wallet change;
};

TEST_F(HttpGameServerEconomyTest, AcceptedPurchasesChangeTheUserData) {
    // Traced from the starting account: the first case ends at 45 gems and 2500 gold, because 2500
    // is the price to reach and 2000 is already held. The bundle ends at 40 gems and 3000 gold,
    // the daily reward at 50 gems and 2400 gold.
    const std::vector<AcceptedCase> cases{
        {"gold: the 500 missing to a price of 2500, at 1 gem per 100",
         [](HTTP& h) {
             HTTPMuaGoldRequest rq;
             rq.Type = MuaGoldType::SIMPLE;
             rq.GoldCount = 2500;
             Send<Operation::MuaGold>(h, rq);
         },
         {-5, 500, 0, 0}},
        {"gold: bundle 0",
         [](HTTP& h) {
             HTTPMuaGoldRequest rq;
             rq.Type = MuaGoldType::BUNDLE;
             rq.Level = 0;
             Send<Operation::MuaGold>(h, rq);
         },
         {-10, 1000, 0, 0}},
        {"daily gold, rank tier 1",
         [](HTTP& h) {
             HTTPGetDailyRewardsRequest rq;
             rq.reward_index = 3;
             Send<Operation::RequestGetDailyRewards>(h, rq);
         },
         {0, 400, 0, 0}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new account per case.
        login->accepted = 0;
        // The counter makes each device id new, so each case starts from the starting balances and
        // with its daily reward still open.
        LogIn("device-economy-ok-" + std::to_string(n++));
        const Wallet before = Now();
        c.send(*http);
        ASSERT_TRUE(PumpReply());
        EXPECT_TRUE(popups->messages.empty()) << FirstPopup();
        const Wallet after = Now();
        EXPECT_EQ(after, (Wallet{before.gem + c.change.gem, before.gold + c.change.gold,
                                 before.theLuc + c.change.theLuc, before.bp + c.change.bp}));
        popups->messages.clear();
    }
}

struct RefusedCase {
    const char* name;
    std::function<void(HTTP&)> send;
    // Compared with the popup message as a whole, so a reworded server text has to be changed here
    // too.
    const char* reason;
};

TEST_F(HttpGameServerEconomyTest, RefusalsShowTheServersReasonAndChangeNothing) {
    // One account serves all the cases. That works because a refusal leaves the balances alone, so
    // each case finds the state the previous one found.
    LogIn("device-economy-refused");
    // The index is captured by value, since the returned function runs long after this call has
    // ended.
    auto daily = [](int index) {
        return [index](HTTP& h) {
            HTTPGetDailyRewardsRequest rq;
            rq.reward_index = index;
            Send<Operation::RequestGetDailyRewards>(h, rq);
        };
    };
    const std::vector<RefusedCase> cases{
        {"energy at the cap: not one point", [](HTTP& h) { Send<Operation::MuaTheLuc>(h, Energy(1)); }, "The energy is full"},
        {"gold: none",
         [](HTTP& h) {
             HTTPMuaGoldRequest rq;
             rq.GoldCount = 0;
             Send<Operation::MuaGold>(h, rq);
         },
         "That much gold cannot be bought"},
        {"gold: no such bundle",
         [](HTTP& h) {
             HTTPMuaGoldRequest rq;
             rq.Type = MuaGoldType::BUNDLE;
             rq.Level = 99;
             Send<Operation::MuaGold>(h, rq);
         },
         "No such gold bundle"},
        {"gold: more than the gems pay",
         [](HTTP& h) {
             // At the accepted test's rate of 1 gem per 100 missing gold, 98'000 missing would
             // cost 980 gems against the 50 in the account.
             HTTPMuaGoldRequest rq;
             rq.GoldCount = 100'000;
             Send<Operation::MuaGold>(h, rq);
         },
         "Not enough gems"},
        {"daily reward: unknown index", daily(0), "Unknown daily reward"},
        // 10 battle points bought (1 gem) do not pay for ZOOM1 (2000): the purchase is undone too.
        {"exp: the node still costs too much",
         [](HTTP& h) {
             Send<Operation::MuaExp>(h, Exp(10, UnlockTreeEnum::GUN_BASIC_TREE, static_cast<int>(GunBasicUnlockEnum::ZOOM1)));
         },
         "Not enough battle points"},
        {"reset: 200 gems needed",
         [](HTTP& h) {
             HTTPResetAllUnlockTreeRequest rq;
             // User id and token are read when the case runs, not when the table is built. This
             // request is sent unstamped, so it must carry them itself.
             rq.GID = h.UserInfo().GID;
             rq.AccessToken = h.UserInfo().AccessToken;
             Send<Operation::ResetAllUnlockTree>(h, rq);
         },
         "Not enough gems"},
        {"unlock: not enough battle points",
         [](HTTP& h) {
             HTTPUnlockUpdateRequest rq;
             rq.GID = h.UserInfo().GID;
             rq.AccessToken = h.UserInfo().AccessToken;
             rq.Tree = UnlockTreeEnum::GUN_BASIC_TREE;
             rq.UpdateID = static_cast<int>(GunBasicUnlockEnum::ZOOM1);
             Send<Operation::UnlockUpdate>(h, rq);
         },
         "Not enough battle points"},
        {"unlock: the free start node is owned",
         [](HTTP& h) {
             HTTPUnlockUpdateRequest rq;
             rq.GID = h.UserInfo().GID;
             rq.AccessToken = h.UserInfo().AccessToken;
             rq.Tree = UnlockTreeEnum::GUN_ADVANCE_TREE;
             // A new account already holds this node, so the refusal is about ownership and not
             // about its missing battle points.
             rq.UpdateID = static_cast<int>(GunAdvanceUnlockEnum::GUN_ADVANCE_START);
             Send<Operation::UnlockUpdate>(h, rq);
         },
         "The node is already unlocked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        popups->messages.clear();
        const Wallet before = Now();
        c.send(*http);
        ASSERT_TRUE(PumpReply());
        // Asserted before messages[0] is read below, and it also rules out a second popup for the
        // same refusal.
        ASSERT_EQ(popups->messages.size(), 1u);
        EXPECT_EQ(popups->messages[0].title, "Request By Server Result");
        EXPECT_EQ(popups->messages[0].message, c.reason);
        EXPECT_FALSE(popups->waitOpen);
        // An ordinary refusal leaves the player where they are, unlike a bad token, which leads to
        // the login scene.
        EXPECT_TRUE(scenes->loaded.empty());
        // The server kept nothing: a refresh shows the same currencies.
        http->RequestUpdateUserInfo();
        ASSERT_TRUE(PumpReply());
        // Checked after the refresh because the client's own copy could look unchanged even if the
        // server had booked something.
        EXPECT_EQ(Now(), before);
    }
}

TEST_F(HttpGameServerEconomyTest, TheDailyRewardIsPaidOnceADay) {
    LogIn("device-economy-daily");
    HTTPGetDailyRewardsRequest rq;
    rq.reward_index = 2;
    Send<Operation::RequestGetDailyRewards>(*http, rq);
    ASSERT_TRUE(PumpReply());
    ASSERT_TRUE(popups->messages.empty()) << FirstPopup();
    const Wallet paid = Now();
    // Index 3 is paid to a new account in the accepted test, so the refusal here comes from the
    // day's reward being taken and not from the index.
    rq.reward_index = 3;
    // Send takes the request by value, so the same object can be changed and sent again.
    Send<Operation::RequestGetDailyRewards>(*http, rq);
    ASSERT_TRUE(PumpReply());
    ASSERT_EQ(popups->messages.size(), 1u);
    EXPECT_EQ(popups->messages[0].message, "The daily reward was taken today");
    EXPECT_EQ(Now(), paid);
}

TEST_F(HttpGameServerEconomyTest, AVideoClaimIsPaidOnceAndItsIdCannotBeReused) {
    LogIn("device-economy-video");
    // Built once and sent twice, so the second request repeats the first claim exactly.
    const auto claim = http->MakeWatchAdClaim(RewardType::GEM, 638'000'000'000'000'000);
    const Wallet before = Now();
    // -1 stands for a handler that has not run, which a reward of 0 could not show.
    int paid = -1;
    // Calls the client directly instead of the Send helper, because the handler must also record
    // the reward. It refers to locals of the test, which are still alive as the reply is pumped
    // before the lambda returns.
    auto send = [&] {
        http->Send<Operation::RequestGetRewardFromWatchAd>(claim, [&](HTTPGetRewardFromWatchAdResponse& r) {
            paid = r.Reward;
            http->ApplyUserData(r.UpdateUserInfo);
        });
        ASSERT_TRUE(PumpReply());
    };
    send();
    ASSERT_TRUE(popups->messages.empty()) << FirstPopup();
    EXPECT_EQ(paid, 5);  // "WatchVideoGem"
    EXPECT_EQ(Now().gem, before.gem + 5);

    // Set back so that a handler run by the refused reply would be noticed.
    paid = -1;
    send();
    ASSERT_EQ(popups->messages.size(), 1u);
    EXPECT_EQ(popups->messages[0].title, "Request By Server Result");
    EXPECT_EQ(popups->messages[0].message, "This claim was already paid");
    EXPECT_EQ(paid, -1);
    http->RequestUpdateUserInfo();
    ASSERT_TRUE(PumpReply());
    // With 50 gems at the start this is 55. A second payment on the server would show as 60 after
    // the refresh.
    EXPECT_EQ(Now().gem, before.gem + 5);
}

// Status 4 (a token the server does not know) on every economy operation: its popup, then the
// login scene, and the user data untouched.
TEST_F(HttpGameServerEconomyTest, ABadTokenRoutesEveryEconomyOperationToTheLoginScene) {
    LogIn("device-economy-bad-token");
    const Wallet before = Now();
    // Replaced only after a valid login, so user data exists that the refusals could wrongly
    // change.
    http->UserInfo().AccessToken = "not-the-token";
    // Some of these would be refused even with a good token, such as energy at the cap or a reset
    // with 50 gems. The expected popup therefore also shows that the token is judged before the
    // operation itself.
    const std::vector<std::pair<const char*, std::function<void(HTTP&)>>> cases{
        {"energy", [](HTTP& h) { Send<Operation::MuaTheLuc>(h, Energy(1)); }},
        {"gold",
         [](HTTP& h) {
             HTTPMuaGoldRequest rq;
             rq.GoldCount = 100;
             Send<Operation::MuaGold>(h, rq);
         }},
        {"exp", [](HTTP& h) { Send<Operation::MuaExp>(h, Exp(10, UnlockTreeEnum::GUN_BASIC_TREE, 0)); }},
        {"daily",
         [](HTTP& h) {
             HTTPGetDailyRewardsRequest rq;
             rq.reward_index = 3;
             Send<Operation::RequestGetDailyRewards>(h, rq);
         }},
        {"video", [](HTTP& h) { Send<Operation::RequestGetRewardFromWatchAd>(h, h.MakeWatchAdClaim(RewardType::GEM, 1)); }},
        {"unlock",
         [](HTTP& h) {
             HTTPUnlockUpdateRequest rq;
             rq.GID = h.UserInfo().GID;
             rq.AccessToken = h.UserInfo().AccessToken;
             Send<Operation::UnlockUpdate>(h, rq);
         }},
        {"reset",
         [](HTTP& h) {
             HTTPResetAllUnlockTreeRequest rq;
             rq.GID = h.UserInfo().GID;
             rq.AccessToken = h.UserInfo().AccessToken;
             Send<Operation::ResetAllUnlockTree>(h, rq);
         }},
    };
    for (const auto& [name, send] : cases) {
        SCOPED_TRACE(name);
        popups->messages.clear();
        // Each follow-up loads the login scene again, so the list is emptied to compare it with
        // exactly one entry.
        scenes->loaded.clear();
        send(*http);
        ASSERT_TRUE(PumpReply());
        ASSERT_EQ(popups->messages.size(), 1u);
        EXPECT_EQ(popups->messages[0].title, "INVALID_ACCESS_TOKEN_Title");
        ASSERT_TRUE(popups->messages[0].followUp);
        // The recorded popup does nothing by itself. The test calls the follow-up in the player's
        // place, and that call loads the scene.
        popups->messages[0].followUp();
        EXPECT_EQ(scenes->loaded, std::vector<std::string>{"LoginScene"});
        EXPECT_EQ(Now(), before);
    }
}

}  // namespace
}  // namespace game
