// The account-conflict popup (both profiles shown; each choice answers with the identifiers of the
// link request that met the conflict, after the popup closed; the back key answers nothing) and
// the rating prompt (rate keeps it open and marks the game rated; later and never close it).
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/PlayerPrefs.h"
#include "foundation/SettingManager.h"
#include "net/popups/PopupRating.h"
#include "net/popups/PopupReplaceAccount.h"
#include "net/tests/popups_support.h"
#include "platform/Services.h"
#include "platform/UrlOpener.h"

namespace game {
namespace {

using engine::PlayerPrefs;

class PopupsConflictTest : public testing::PopupsTest {
protected:
    void SetUp() override {
        PopupsTest::SetUp();
        device.DisplayName = "Here";
        device.Level = 3;
        device.Exp = 120;
        server.DisplayName = "There";
        server.Level = 17;
        server.Exp = 4500;
        request.LoginType = LoginType::GOOGLE;
        request.DeviceID = "dev-1";
        request.GoogleID = "g-42";
        request.AppleID = "a-7";
        request.FacebookID = "fb-9";
        request.GID = 11;
    }
    PopupReplaceAccount* Open() {
        PopupReplaceAccount* p = nullptr;
        // Builds one callback per choice: the outer call fixes the label, the inner lambda keeps
        // it with the fixture pointer. Just the char pointer is kept, not the text, so a label has
        // to outlive the popup, as the string literals passed below do.
        const auto record = [this](const char* which) {
            return [this, which](HTTPResolveLinkConflictRequest r) {
                // The popup is gone before the answer goes out.
                openWhenAnswered.push_back(PopupReplaceAccount::Instance().get() != nullptr);
                answers.push_back({which, std::move(r)});
            };
        };
        // The popup comes out through the captured p, because WarningsOf returns the warnings and
        // not the result of what it ran.
        EXPECT_TRUE(WarningsOf([&] {
                        p = PopupReplaceAccount::Create(device, server, request, record("server"),
                                                        record("local"));
                    }).empty());
        EXPECT_NE(p, nullptr);
        return p;
    }
    GamerInfo device, server;
    HTTPCheckAndLinkRequest request;
    // One entry per callback run, in order: the label of the choice and the request handed over.
    // openWhenAnswered grows in step with it, so the same index in both describes the same answer.
    std::vector<std::pair<std::string, HTTPResolveLinkConflictRequest>> answers;
    std::vector<bool> openWhenAnswered;
};

TEST_F(PopupsConflictTest, ShowsBothProfiles) {
    PopupReplaceAccount* p = Open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->lblDeviceData->text(), "This device\nHere\nLevel 3\nExp 120");
    EXPECT_EQ(p->lblServerData->text(), "The account\nThere\nLevel 17\nExp 4500");
    EXPECT_EQ(p->lblKeepDeviceTitle->text(), "KEEP THIS DEVICE'S PROGRESS");
    EXPECT_EQ(p->lblGetServerTitle->text(), "TAKE THE ACCOUNT'S PROGRESS");
    EXPECT_EQ(p->lblTitle->text(), ui::Localization::Get("ReplaceAccountTitle"));
}

TEST_F(PopupsConflictTest, EachChoiceAnswersOnceWithTheCachedIdentifiers) {
    struct Case {
        const char* button;
        const char* action;
        bool isChoiceServer;
    };
    for (const Case& c : {Case{"ButtonGetServer", "server", true}, Case{"ButtonKeepLocal", "local", false}}) {
        SCOPED_TRACE(c.button);
        // Both choices run on one fixture, so the records start empty each turn; otherwise the
        // second turn would count two answers.
        answers.clear();
        openWhenAnswered.clear();
        PopupReplaceAccount* p = Open();
        ASSERT_NE(p, nullptr);
        // Looked up once and kept, because the second tap has to reach the same button after the
        // popup has begun to close.
        auto* button = p->transform()->Find(c.button)->gameObject()->GetComponent<ui::UIButton>();
        button->onClick.Execute();
        button->onClick.Execute();  // a second tap on the closing popup answers nothing more
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].first, c.action);
        const HTTPResolveLinkConflictRequest& r = answers[0].second;
        EXPECT_EQ(r.LoginType, LoginType::GOOGLE);
        EXPECT_EQ(r.DeviceID, "dev-1");
        EXPECT_EQ(r.GoogleID, "g-42");
        EXPECT_EQ(r.AppleID, "a-7");
        EXPECT_EQ(r.FacebookID, "fb-9");
        // The one member that depends on the choice; the identifiers above are the same for both
        // buttons.
        EXPECT_EQ(r.IsChoiceServer, c.isChoiceServer);
        EXPECT_FALSE(openWhenAnswered[0]);
        world_.Step(1.0 / 30);
        EXPECT_TRUE(manager->_listCurrentPopup.empty());
    }
}

TEST_F(PopupsConflictTest, BackKeyAnswersNothing) {
    ASSERT_NE(Open(), nullptr);
    manager->CallBackOnBackButtonClick();
    world_.Step(1.0 / 30);
    EXPECT_EQ(PopupReplaceAccount::Instance().get(), nullptr);
    EXPECT_TRUE(answers.empty());
}

class PopupsRatingTest : public testing::PopupsTest {
protected:
    void SetUp() override {
        PopupsTest::SetUp();
        settings = engine::GameObject::Create("SettingManager")->AddComponent<SettingManager>();
        world_.Step(1.0 / 30);
        // The test expects this to turn false after rating, which would prove nothing had it been
        // false from the start. A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(settings->IsCanShowRating());
    }
    PopupRating* Open() {
        PopupRating* p = nullptr;
        EXPECT_TRUE(WarningsOf([&] { p = PopupRating::Create(); }).empty());
        EXPECT_NE(p, nullptr);
        return p;
    }
    SettingManager* settings = nullptr;
};

TEST_F(PopupsRatingTest, ButtonsCloseAndMarkAsTheyShould) {
    struct Case {
        const char* button;  // nullptr: the back key
        bool staysOpen;
        // The value expected under kRated. Unset means the key must not exist at all, which is not
        // the same as a stored 0.
        std::optional<int> rated;
        bool opensStore;
    };
    const Case cases[] = {
        {"ButtonRate", true, 100, true},
        {"ButtonLater", false, std::nullopt, false},
        {"ButtonNever", false, 100, false},
        {nullptr, false, std::nullopt, false},
    };
    auto* opener = platform::Services::Current().standInUrlOpener();
    ASSERT_NE(opener, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "back key");
        // The rows share PlayerPrefs: the rate row leaves 100 behind, and the later row right
        // after it expects no key.
        PlayerPrefs::DeleteKey(SettingManager::kRated);
        // The opener's list grows over the rows, so each row compares with its own starting count:
        // the rate row goes from n to n + 1, the others stay at n.
        const size_t openedBefore = opener->opened().size();
        PopupRating* p = Open();
        ASSERT_NE(p, nullptr);
        if (c.button)
            Click(p, c.button);
        else
            manager->CallBackOnBackButtonClick();
        world_.Step(1.0 / 30);
        EXPECT_EQ(PopupRating::Instance().get() != nullptr, c.staysOpen);
        EXPECT_EQ(PlayerPrefs::HasKey(SettingManager::kRated), c.rated.has_value());
        if (c.rated) {
            EXPECT_EQ(PlayerPrefs::GetInt(SettingManager::kRated), *c.rated);
        }
        // Fatal on a wrong count, because back() below needs a list that is not empty.
        ASSERT_EQ(opener->opened().size(), openedBefore + (c.opensStore ? 1 : 0));
        if (c.opensStore) {
            EXPECT_EQ(opener->opened().back(), ConfigManager::instance().OtherCfg()->LoginCfg.androidUrl);
            EXPECT_FALSE(settings->IsCanShowRating());
        }
        // The rate row leaves its popup open, so it is closed here before the next row opens one.
        PopupRating::DestroyPopup();
    }
}

}  // namespace
}  // namespace game
