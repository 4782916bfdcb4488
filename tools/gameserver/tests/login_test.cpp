// Accounts, logins and tokens, account links, and the configuration bundle.
#include "TestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "platform/AssetBundle.h"

namespace gstest {
namespace {

using game::LoginType;

// Drives a running test server through its HTTP client and checks what it answers to logins, token
// use, id links, name changes and requests for the configuration bundle. A login gives a player
// whose gid and token go with its later calls, and whose profile is then compared with the tables
// the server runs on. State lives in the server for the length of a test, so the order of logins
// matters: a new login on an account ends the token given before it. Tests that need an account in
// a certain state build it through the same public operations, and many log in again to read what
// was really stored.
class LoginTest : public ServerTest {};

TEST_F(LoginTest, FirstDeviceLoginCreatesAnAccountAndAnnouncesTheBundle) {
    game::HTTPLoginRequest rq;
    rq.LoginType = LoginType::DEVICE_ID;
    rq.DeviceID = "dev-1";
    // The spaces on both sides are there to be trimmed: the profile must come back with "Ana".
    rq.SuggestDisplayName = "  Ana  ";
    const auto rp = client_->Call<Operation::Login>(rq);
    ASSERT_EQ(rp.Status, Status::OK) << rp.ErrorMsg;
    EXPECT_GT(rp.GID, 0);
    EXPECT_EQ(rp.AccessToken.size(), 32u);
    EXPECT_EQ(rp.MIN_GAME_VERSION, 100);

    // ASSERT stops the test here, because the lines below dereference both pointers; an EXPECT
    // would carry on into a null one.
    ASSERT_TRUE(rp.UpdateUserInfo && rp.UpdateUserInfo->Gamer);
    const auto& info = *rp.UpdateUserInfo;
    const auto& g = *info.Gamer;
    EXPECT_EQ(info.GID, rp.GID);
    EXPECT_TRUE(info.AccessToken.empty()) << "the token travels only as the login reply's own member";
    EXPECT_EQ(g.GID, rp.GID);
    EXPECT_EQ(g.DisplayName, "Ana");
    EXPECT_EQ(g.TheLuc, other().MaxTheLuc);
    // Gems and gold are fixed numbers here, while the expected TheLuc is read from the
    // configuration, so a change to the starting amounts has to be made here too.
    EXPECT_EQ(g.Gem, 50);
    EXPECT_EQ(g.Gold, 2000);
    EXPECT_EQ(g.LoginConsecutively, 1);
    EXPECT_TRUE(g.DoesntUnlockAnySkill());
    EXPECT_EQ(g.BsnEquippedGun, static_cast<int>(bsn().DefaultWeaponType));
    ASSERT_TRUE(info.ChapterInfoList);
    // One entry per configured chapter, the locked ones included; the two lines below index the
    // list on the strength of this check.
    ASSERT_EQ(info.ChapterInfoList->size(), server_->tables().config().ChapterCfgList()->size());
    EXPECT_EQ((*info.ChapterInfoList)[0].Status, game::ChapterStatusEnum::OPEN);
    EXPECT_EQ((*info.ChapterInfoList)[1].Status, game::ChapterStatusEnum::LOCK);
    ASSERT_TRUE(info.BSNMapInfoList && info.BSNMapInfoList->size() == 1);
    const auto& map = info.BSNMapInfoList->front();
    EXPECT_EQ(map.GID, rp.GID);
    EXPECT_EQ(map.ID, g.BaseMapID);
    EXPECT_EQ(map.Layout, bsn().LayoutCfgList.front().ID);
    EXPECT_EQ(map.WaveNuber, bsn().MinWave);
    // The wave count and the list of waves must agree: a new map starts with exactly MinWave
    // entries.
    EXPECT_EQ(static_cast<int>(map.listWaveInfo.size()), bsn().MinWave);
    ASSERT_TRUE(info.BSNSoldierInfoList && info.BSNGunInfoList);
    EXPECT_EQ(info.BSNSoldierInfoList->size(), 1u);
    EXPECT_EQ(info.BSNGunInfoList->front().Type, static_cast<int>(bsn().DefaultWeaponType));

    // The bundle it announces is on this server, with the checksum of its bytes.
    ASSERT_TRUE(rp.LoginConfig);
    const auto& cfg = *rp.LoginConfig;
    EXPECT_EQ(cfg.androidUrl, other().LoginCfg.androidUrl);
    // The announced version may be above the configured one but never below it, hence not an
    // equality.
    EXPECT_GE(cfg.cfgVer, other().LoginCfg.cfgVer);
    const std::string root = "http://127.0.0.1:" + std::to_string(server_->port());
    // rfind with position 0 tests for a prefix. The path requested below is cut off at the length
    // of root, so the address has to start with it: with port 8080 root is 21 characters long and
    // the rest begins at the slash.
    ASSERT_EQ(cfg.cfgAndroidUrl.rfind(root, 0), 0u) << cfg.cfgAndroidUrl;
    httplib::Client http("127.0.0.1", server_->port());
    auto res = http.Get(cfg.cfgAndroidUrl.substr(root.size()).c_str());
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    // The checksum is taken over the bytes as they arrived, so it covers the download as well as
    // the announcement.
    EXPECT_EQ(platform::Crc32(res->body), cfg.cfgAndroidCRC);
    EXPECT_EQ(cfg.cfgIOSCRC, cfg.cfgAndroidCRC);
    auto bundle = platform::AssetBundle::LoadFromMemory(platform::AsBytes(res->body));
    ASSERT_TRUE(bundle);
    // Opened in binary mode so that no line ending is translated: the packed asset must equal the
    // file byte for byte.
    std::ifstream file(kAssets + "/Resources/Config/Other.json", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    auto packed = bundle->LoadAsset("Other");
    ASSERT_TRUE(packed);
    EXPECT_EQ(*packed, text.str());
    // For these assets presence is enough; the content comparison above is made for "Other" alone.
    for (const char* name : {"Chapter", "UnlockSystem", "FarmMission", "WeeklyEvent", "Achievement",
                             "PVPRewardInfor", "Gun", "WiningChallenge", "BattleSimulationNetwork"})
        EXPECT_TRUE(bundle->Contains(name)) << name;
    EXPECT_EQ(http.Get("/bundles/config-999.tvkb")->status, 404);
}

TEST_F(LoginTest, AnotherLoginKeepsTheAccountAndReplacesTheToken) {
    Player first = Login("dev-1");
    Player second = Login("dev-1");
    EXPECT_EQ(second.gid, first.gid);
    EXPECT_NE(second.token, first.token);
    // The first token stops working as soon as the second login is answered, with no time passing
    // in between.
    EXPECT_EQ(first.Call<Operation::UpdateUserInfo>().Status, Status::E_INVALID_ACCESS_TOKEN);
    EXPECT_EQ(second.Call<Operation::UpdateUserInfo>().Status, Status::OK);

    // One day later the streak goes from 1 to 2. The next login comes three days after that, which
    // breaks the streak and starts it again at 1.
    Advance(24 * 3600);
    EXPECT_EQ(Login("dev-1").gamer().LoginConsecutively, 2);
    Advance(3 * 24 * 3600);
    EXPECT_EQ(Login("dev-1").gamer().LoginConsecutively, 1);
    EXPECT_NE(Login("dev-2").gid, first.gid);
}

TEST_F(LoginTest, EveryOtherOperationRefusesAWrongToken) {
    Player a = Login("dev-a");
    Player b = Login("dev-b");
    // Compared again at the end, to show that the refused calls left the gems alone.
    const int gemsBefore = a.gamer().Gem;
    int checked = 0;
    game::ForEachOperation([&](auto op) {
        // The operation is part of the type of op, so the lambda is compiled once per operation
        // with its own request type. Login is left out because it is the call that hands out
        // tokens.
        constexpr Operation O = decltype(op)::value;
        if constexpr (O != Operation::Login) {
            using Req = typename OperationTraits<O>::Request;
            // The first pair spells out its type so that the list's element type can be deduced;
            // the braced ones after it convert to that type. Its token has the right length of 32
            // characters but belongs to nobody, and the last pair is what a request holds when
            // nothing was filled in.
            for (const auto& [gid, token] :
                 {std::pair<int, std::string>{a.gid, "0123456789abcdef0123456789abcdef"},
                  {a.gid, b.token},  // a valid token, of another player
                  {a.gid, ""},
                  {0, ""}}) {
                // All other members keep their defaults, so the token has to be checked before
                // them: an operation that looked at its arguments first could answer with another
                // status.
                Req rq{};
                rq.GID = gid;
                rq.AccessToken = token;
                const auto rp = client_->Call<O>(rq);
                EXPECT_EQ(rp.Status, Status::E_INVALID_ACCESS_TOKEN) << OperationTraits<O>::path;
            }
            ++checked;
        }
    });
    // Guards against a loop that silently skips operations. With boss records built in, Login is
    // the one left out; without them two more are not visited.
    EXPECT_EQ(checked, static_cast<int>(game::kOperationCount) - (TAVIK_NET_HAS_BOSS_RECORDS ? 1 : 3));
    const auto rp = a.Call<Operation::UpdateUserInfo>();
    ASSERT_EQ(rp.Status, Status::OK);
    EXPECT_EQ(a.gamer().Gem, gemsBefore);
}

TEST_F(LoginTest, LogLinesNeverHoldTheTokenOrTheKey) {
    // Must exist before the first login, so that the lines written while the token is issued are
    // captured too.
    engine::LogCapture capture;
    Player p = Login("dev-log");
    p.Call<Operation::UpdateUserInfo>();
    game::HTTPUpdateUserInfoRequest wrong;
    wrong.GID = p.gid;
    // The real token with one character added: a log line quoting this refused token would contain
    // the real one and be found by the search below.
    wrong.AccessToken = p.token + "x";
    client_->Call<Operation::UpdateUserInfo>(wrong);
    // Written by hand to carry a member of its own beside the real token, which takes the server
    // down another path than the typed calls above.
    client_->PostRaw("UpdateUserInfo",
                     client_->Body(R"({"GID":1,"AccessToken":")" + p.token + R"(","Extra":1})"));
    // Without any line the loop below would pass having checked nothing.
    ASSERT_FALSE(capture.Lines().empty());
    for (const auto& line : capture.Lines()) {
        EXPECT_EQ(line.text.find(p.token), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(DevSettings().ProtocolKey), std::string::npos) << line.text;
    }
}

TEST_F(LoginTest, LogLinesShowRequestTextEscaped) {
    engine::LogCapture capture;
    // Member names that try to start log lines of their own, colour them, or leave their quotes.
    client_->PostRaw("Login", client_->Body("{\"LoginType\":1,\"Evil\\nfake line\\u001b[31m\":1}"));
    Login("dev-escape");
    // In this raw string the escapes reach the server as JSON escapes, so the member name decodes
    // to one with a quote, a carriage return and a line feed in it.
    client_->PostRaw("UpdateUserInfo", client_->Body(R"({"GID":1,"AccessToken":"t","X\"\r\nforged: ok":1})"));
    bool seen = false;
    for (const auto& line : capture.Lines()) {
        EXPECT_EQ(line.text.find_first_of("\n\r\x1b"), std::string::npos) << line.text;
        // The doubled backslashes look for the escapes as visible text: the line feed is logged as
        // the four characters \x0a and the escape character as \x1b, while the printable rest
        // stays as it was.
        if (line.text.find("Evil\\x0afake line\\x1b[31m") != std::string::npos) seen = true;
    }
    EXPECT_TRUE(seen) << "the unreadable request's member shows, escaped";
}

TEST_F(LoginTest, OverlongIdsAreRefused) {
    // The limit is 64 characters inclusive: 128 must be refused and exactly 64 accepted.
    const std::string longId(128, 'x'), fullId(64, 'y');
    struct Case {
        const char* name;
        // A pointer to member lets one loop body overwrite a different id in each case.
        std::string game::HTTPLoginRequest::*member;
        LoginType type;
    } cases[] = {
        {"device", &game::HTTPLoginRequest::DeviceID, LoginType::DEVICE_ID},
        {"game service", &game::HTTPLoginRequest::GoogleID, LoginType::GOOGLE},
        {"other platform", &game::HTTPLoginRequest::AppleID, LoginType::APPLE},
        {"social", &game::HTTPLoginRequest::FacebookID, LoginType::DEVICE_ID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game::HTTPLoginRequest rq;
        rq.LoginType = c.type;
        // The other ids are short and valid, so a refusal can come from nothing but the member
        // replaced below.
        rq.DeviceID = "dev-long";
        rq.GoogleID = rq.AppleID = "svc-long";
        rq.*c.member = longId;
        const auto refused = client_->Call<Operation::Login>(rq);
        EXPECT_EQ(refused.Status, Status::E_UNKNOWN);
        EXPECT_EQ(refused.GID, 0);
        EXPECT_NE(refused.ErrorMsg.find("64"), std::string::npos) << refused.ErrorMsg;
        rq.*c.member = fullId;
        EXPECT_EQ(client_->Call<Operation::Login>(rq).Status, Status::OK) << "64 characters are fine";
    }

    // Ids also enter through linking and through resolving a conflict, and the same limit has to
    // hold there.
    Player p = Login("dev-linker");
    game::HTTPCheckAndLinkRequest link;
    link.LoginType = LoginType::GOOGLE;
    link.GoogleID = longId;
    EXPECT_EQ(p.Call<Operation::CheckAndLinkGoogleAppleID>(link).Status, Status::E_UNKNOWN);
    // Emptied so that the next refusal is due to the social id and not to this one.
    link.GoogleID.clear();
    link.FacebookID = longId;
    EXPECT_EQ(p.Call<Operation::CheckAndLinkFacebookID>(link).Status, Status::E_UNKNOWN);
    game::HTTPResolveLinkConflictRequest resolve;
    resolve.LoginType = LoginType::GOOGLE;
    resolve.GoogleID = longId;
    EXPECT_EQ(p.Call<Operation::ResolveConflictLinkGoogleAppleID>(resolve).Status, Status::E_UNKNOWN);
    resolve.GoogleID.clear();
    // Here the social id is fine and the device id is too long, so the resolution must check ids
    // other than the one being linked.
    resolve.DeviceID = longId;
    resolve.FacebookID = "fb-1";
    EXPECT_EQ(p.Call<Operation::ResolveConflictLinkFacebookID>(resolve).Status, Status::E_UNKNOWN);
    // The refused resolution must not have stored "fb-1" on its way to the error.
    EXPECT_TRUE(p.Call<Operation::UpdateUserInfo>().UpdateUserInfo->Gamer->FacebookID.empty());
}

TEST_F(LoginTest, GameServiceIdJoinsTheDeviceAccount) {
    Player device = Login("dev-g");
    // The id "g-1" is unknown so far, and the device's account has no game-service id, so the
    // login attaches it there instead of creating an account.
    Player service = Login("dev-g", LoginType::GOOGLE, "g-1");
    EXPECT_EQ(service.gid, device.gid);
    EXPECT_EQ(service.gamer().GoogleID, "g-1");
    // The known game-service id decides the account, even though the device is new.
    EXPECT_EQ(Login("another-phone", LoginType::GOOGLE, "g-1").gid, device.gid);
    // This device's account has a game-service id now: another id makes its own account.
    EXPECT_NE(Login("dev-g", LoginType::GOOGLE, "g-2").gid, device.gid);

    // With no id at all there is nothing to find or create an account by, whatever the login type
    // says.
    for (auto type : {LoginType::NONE, LoginType::DEVICE_ID, LoginType::GOOGLE, LoginType::APPLE}) {
        game::HTTPLoginRequest rq;
        rq.LoginType = type;  // every id missing
        EXPECT_EQ(client_->Call<Operation::Login>(rq).Status, Status::E_UNKNOWN) << static_cast<int>(type);
    }
}

TEST_F(LoginTest, AccountsSurviveARestartOnADatabaseFile) {
    gameserver::ServerOptions options;
    options.dbPath = ScratchDatabase("gameserver_test");
    StartServer(options);
    Player before = Login("persistent");
    ClearStory(before, 1, 321);
    // The same options name the same file, so the second server has to read the account back from
    // it.
    StartServer(options);
    Player after = Login("persistent");
    EXPECT_EQ(after.gid, before.gid);
    // The 321 points sent with the win plus the reward for clearing the mission for the first
    // time: were that reward 50, the total would be 371.
    EXPECT_EQ(after.gamer().BattlePoint,
              321 + (*server_->tables().config().ChapterCfgList())[0].ListMission[0].BP);
    EXPECT_TRUE((*after.info.ChapterInfoList)[0].IsMissionClear(0));
}

TEST_F(LoginTest, DisplayNameIsTrimmedAndMustNotBeEmpty) {
    Player p = Login("dev-n");
    game::HTTPChangeDisplayNameRequest rq;
    rq.DisplayName = "  Bao ";
    ASSERT_EQ(p.Call<Operation::ChangeDisplayName>(rq).Status, Status::OK);
    EXPECT_EQ(p.gamer().DisplayName, "Bao");
    // Nothing but spaces trims to an empty name, which is refused.
    rq.DisplayName = "   ";
    EXPECT_EQ(p.Call<Operation::ChangeDisplayName>(rq).Status, Status::E_UNKNOWN);
    // A fresh login reads the stored name, showing that the refused change did not overwrite it.
    EXPECT_EQ(Login("dev-n").gamer().DisplayName, "Bao");
}

// Links of a game-service id and of a social id: no conflict, a conflict, and both resolutions.
TEST_F(LoginTest, LinkConflictsResolveEitherWay) {
    struct Case {
        const char* name;
        bool social;
    } cases[] = {{"game service", false}, {"social", true}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rounds run against one server, so the tag keeps their devices and ids apart: "a-0"
        // and "id1-0" first, then "a-1" and "id1-1".
        const std::string tag = std::to_string(n++);
        auto link = [&](Player& p, const std::string& id) {
            game::HTTPCheckAndLinkRequest rq;
            rq.LoginType = c.social ? LoginType::NONE : LoginType::GOOGLE;
            // Not the device name the player logged in with, so the move of the device checked
            // below cannot rest on this value.
            rq.DeviceID = "device-of-" + std::to_string(p.gid);
            (c.social ? rq.FacebookID : rq.GoogleID) = id;
            return c.social ? p.Call<Operation::CheckAndLinkFacebookID>(rq)
                            : p.Call<Operation::CheckAndLinkGoogleAppleID>(rq);
        };
        // Sends back the request that the conflict reply carried, together with the choice: true
        // keeps the profile already on the server, false keeps the caller's own.
        auto resolve = [&](Player& p, const game::HTTPCheckAndLinkRequest& cache, bool server) {
            game::HTTPResolveLinkConflictRequest rq;
            rq.LoginType = cache.LoginType;
            rq.DeviceID = cache.DeviceID;
            rq.GoogleID = cache.GoogleID;
            rq.AppleID = cache.AppleID;
            rq.FacebookID = cache.FacebookID;
            rq.IsChoiceServer = server;
            return c.social ? p.Call<Operation::ResolveConflictLinkFacebookID>(rq)
                            : p.Call<Operation::ResolveConflictLinkGoogleAppleID>(rq);
        };
        auto loginById = [&](const std::string& device, const std::string& id) {
            game::HTTPLoginRequest rq;
            rq.LoginType = c.social ? LoginType::DEVICE_ID : LoginType::GOOGLE;
            rq.DeviceID = device;
            (c.social ? rq.FacebookID : rq.GoogleID) = id;
            return client_->Call<Operation::Login>(rq).GID;
        };
        const std::string id1 = "id1-" + tag, id2 = "id2-" + tag;

        Player a = Login("a-" + tag);
        auto linked = link(a, id1);
        ASSERT_EQ(linked.Status, Status::OK) << linked.ErrorMsg;
        EXPECT_FALSE(linked.IsConflict);
        EXPECT_EQ(c.social ? a.gamer().FacebookID : a.gamer().GoogleID, id1);

        // The server's profile: this device moves to a's account.
        Player b = Login("b-" + tag);
        // A conflict is a normal answer, with status OK and a flag; the caller has to look at
        // IsConflict to know that nothing was linked.
        auto conflict = link(b, id1);
        ASSERT_EQ(conflict.Status, Status::OK);
        ASSERT_TRUE(conflict.IsConflict);
        ASSERT_TRUE(conflict.serverGamerInfo && conflict.cacheRequest);
        EXPECT_EQ(conflict.serverGamerInfo->GID, a.gid);
        EXPECT_EQ(conflict.serverGamerInfo->DisplayName, a.gamer().DisplayName);
        // The other account's profile, never its sign-in ids.
        EXPECT_TRUE(conflict.serverGamerInfo->DeviceID.empty()) << conflict.serverGamerInfo->DeviceID;
        EXPECT_TRUE(conflict.serverGamerInfo->GoogleID.empty()) << conflict.serverGamerInfo->GoogleID;
        EXPECT_TRUE(conflict.serverGamerInfo->AppleID.empty());
        EXPECT_TRUE(conflict.serverGamerInfo->FacebookID.empty()) << conflict.serverGamerInfo->FacebookID;
        // The request handed back for the second step carries no token, so the resolving call has
        // to bring the player's own.
        EXPECT_TRUE(conflict.cacheRequest->AccessToken.empty());
        EXPECT_EQ(c.social ? conflict.cacheRequest->FacebookID : conflict.cacheRequest->GoogleID, id1);
        EXPECT_TRUE((c.social ? b.gamer().FacebookID : b.gamer().GoogleID).empty()) << "nothing linked yet";
        ASSERT_EQ(resolve(b, *conflict.cacheRequest, true).Status, Status::OK);
        EXPECT_EQ(Login("b-" + tag).gid, a.gid);

        // This device's profile: the id moves to d's account.
        Player cc = Login("c-" + tag);
        ASSERT_FALSE(link(cc, id2).IsConflict);
        Player d = Login("d-" + tag);
        auto second = link(d, id2);
        ASSERT_TRUE(second.IsConflict && second.cacheRequest);
        ASSERT_EQ(resolve(d, *second.cacheRequest, false).Status, Status::OK);
        // A device never seen before, so the id alone can lead to d's account.
        EXPECT_EQ(loginById("elsewhere-" + tag, id2), d.gid);
        // The account that lost the id is not removed: its device still opens it, now with the id
        // empty.
        EXPECT_EQ(Login("c-" + tag).gid, cc.gid);
        EXPECT_TRUE(
            (c.social ? Login("c-" + tag).gamer().FacebookID : Login("c-" + tag).gamer().GoogleID).empty());
    }
}

}  // namespace
}  // namespace gstest
