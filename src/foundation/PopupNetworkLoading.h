#pragma once
// The wait popup shown while a server request or the sign-in runs ("GUI/Popup/PopupNetworkLoading").
// It counts its life time down in scaled time and closes itself at the end; a NATIVE_LOGIN popup
// then asks the login sender for a login by device identifier. The back key does not close it.
#include <string>

#include "engine/Object.h"
#include "foundation/PopupBase.h"
#include "ui/UILabel.h"

namespace game {

// Implemented by the server client: sends a login request of `loginType` with the device
// identifier it holds and the given suggested display name.
class IDeviceLoginSender {
public:
    virtual ~IDeviceLoginSender() = default;
    virtual void SendDeviceLogin(int loginType, const std::string& suggestDisplayName) = 0;
};

class PopupNetworkLoading : public PopupBase {
public:
    enum class PopupType { NORMAL = 0, NATIVE_LOGIN = 1 };
    static constexpr int kLoginTypeDeviceId = 1;

    engine::Ref<ui::UILabel> Msg;

    static engine::Ref<PopupNetworkLoading>& instance();
    // `showMsg` changes nothing: the text is always shown.
    static PopupNetworkLoading* Create(const std::string& str, float time = 30, bool showMsg = true,
                                       PopupType type = PopupType::NORMAL);
    static void DestroyPopup();
    // Not owned; the sender removes itself (nullptr) before it goes away.
    static void SetLoginSender(IDeviceLoginSender* sender);

    void OnBackBtnClick() override {}
    void Update() override;

    float lifeTime() const { return LifeTime; }
    PopupType popupType() const { return m_PopupType; }

private:
    float LifeTime = 30;
    PopupType m_PopupType = PopupType::NORMAL;
};

}  // namespace game
