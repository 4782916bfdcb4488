// The terms-of-service popup: the first-launch form needs its box before it confirms and then
// remembers the acceptance; the back key and the read-only form store nothing.
#include <gtest/gtest.h>

#include "engine/PlayerPrefs.h"
#include "net/popups/PopupTermsOfService.h"
#include "net/tests/popups_support.h"

namespace game {
namespace {

using engine::PlayerPrefs;

// Opens the terms popup in its first-launch and read-only forms and checks when confirming works
// and what it leaves in PlayerPrefs. Open picks the form and fails the test if opening logged a
// warning. The world is stepped between changing the box and reading okBtnSpr, so the button's
// look is judged as of the next frame.
class PopupsTermsTest : public testing::PopupsTest {
protected:
    PopupTermsOfService* Open(bool firstTime) {
        PopupTermsOfService* p = nullptr;
        EXPECT_TRUE(WarningsOf([&] { p = PopupTermsOfService::Create(firstTime); }).empty());
        EXPECT_NE(p, nullptr);
        return p;
    }
    // Asks whether the key exists, not what it holds, so a stored 0 counts as stored too.
    static bool Stored() { return PlayerPrefs::HasKey(PopupTermsOfService::kFirstTimeLoginKey); }
};

TEST_F(PopupsTermsTest, FirstLaunchConfirmsOnlyOnceTheBoxIsChecked) {
    PopupTermsOfService* p = Open(true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->titleLabel->text(), "Terms of Service");
    EXPECT_EQ(p->acceptLabel->text(), "I have read and accept the terms");
    EXPECT_EQ(p->yesLabel->text(), "OK");
    EXPECT_TRUE(p->checkbox->gameObject()->activeSelf());
    world_.Step(1.0 / 30);
    EXPECT_FALSE(p->okBtnSpr->enabled());

    Click(p, "ButtonYes");  // ignored: the box is not checked
    world_.Step(1.0 / 30);
    EXPECT_EQ(PopupTermsOfService::instance().get(), p);
    EXPECT_FALSE(Stored());

    p->checkbox->Set(true);
    world_.Step(1.0 / 30);
    EXPECT_TRUE(p->okBtnSpr->enabled());
    p->checkbox->Set(false);  // unchecking takes the button away again
    world_.Step(1.0 / 30);
    EXPECT_FALSE(p->okBtnSpr->enabled());

    p->checkbox->Set(true);
    // Clicked without a frame after the box was checked, so confirming must not depend on one
    // having passed.
    Click(p, "ButtonYes");
    EXPECT_EQ(PopupTermsOfService::instance().get(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt(PopupTermsOfService::kFirstTimeLoginKey), 1);
}

TEST_F(PopupsTermsTest, BackKeyClosesWithoutStoring) {
    PopupTermsOfService* p = Open(true);
    ASSERT_NE(p, nullptr);
    // Checked on purpose: OK would now confirm, so the test shows that the back key does not count
    // as confirming.
    p->checkbox->Set(true);
    manager->CallBackOnBackButtonClick();
    EXPECT_EQ(PopupTermsOfService::instance().get(), nullptr);
    EXPECT_FALSE(Stored());
}

TEST_F(PopupsTermsTest, ReadOnlyFormHasNoBoxAndNeverStores) {
    // A value the popup would not write. Reading 0 at the end tells an untouched key from one
    // overwritten with 1, and the default of -1 would give away a deleted one.
    PlayerPrefs::SetInt(PopupTermsOfService::kFirstTimeLoginKey, 0);
    PopupTermsOfService* p = Open(false);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->checkbox->gameObject()->activeSelf());
    world_.Step(1.0 / 30);
    EXPECT_TRUE(p->okBtnSpr->enabled());
    Click(p, "ButtonYes");
    EXPECT_EQ(PopupTermsOfService::instance().get(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt(PopupTermsOfService::kFirstTimeLoginKey, -1), 0);
}

TEST_F(PopupsTermsTest, OpeningAgainReplacesTheOpenOne) {
    PopupTermsOfService* first = Open(true);
    PopupTermsOfService* second = Open(false);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(PopupTermsOfService::instance().get(), second);
    // The instance changes at once, while the manager's list is checked a frame later, when the
    // replaced popup must be out of it.
    world_.Step(1.0 / 30);
    ASSERT_EQ(manager->_listCurrentPopup.size(), 1u);
    EXPECT_EQ(manager->_listCurrentPopup[0].get(), second);
}

}  // namespace
}  // namespace game
