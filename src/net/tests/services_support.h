#pragma once
// Test support of the phone-service wrappers: a World over the recording hooks of the server
// client, a local server that accepts every login, the login requests it saw, and the wrappers
// built from their templates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "net/tests/NetTestSupport.h"
#include "platform/Services.h"
#include "platform/UrlEscape.h"

namespace game::testing {

class ServicesFixture : public ::testing::Test, public NetFixture {
public:
    ServicesFixture()
        : server_([](const httplib::Request&, httplib::Response& res) {
              res.set_content(R"({"Status":1,"GID":7,"AccessToken":"t"})", "application/json");
          }) {
        http->SetServerURL(server_.Url());
        http->DeviceID = "stored-device";
    }

    platform::Services& services() { return platform::Services::Current(); }
    platform::StandInGameService& gameService() { return *services().standInGameService(); }

    // A wrapper from its template under Prefabs/ (its object, or null).
    engine::GameObject* FromTemplate(const std::string& path) {
        engine::GameObject* proto = engine::Resources::Load<engine::GameObject>(path);
        return proto ? engine::Instantiate(proto) : nullptr;
    }
    template <class T>
    T* Make(const std::string& path) {
        engine::GameObject* go = FromTemplate(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // Signs the stand-in game service in (its answer comes on the next frame).
    void SignIn() {
        gameService().Authenticate([](bool) {});
        world_.Step(1.0 / 30);
        ASSERT_TRUE(gameService().IsSignedIn());
    }

    // The requests of one operation the server received, in order.
    template <class Request>
    std::vector<Request> SentRequests(std::string_view operation) {
        std::vector<Request> out;
        const auto bodies = server_.Bodies();
        const auto paths = server_.Paths();
        const std::string suffix = "/" + std::string(operation);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (!paths[i].ends_with(suffix)) continue;
            const auto form = platform::FormDecode(bodies[i]);
            if (form.empty()) continue;
            const auto json = http->GetAes().Decrypt(platform::UrlUnescape(form[0].second));
            if (!json) continue;
            if (auto r = platform::FromJsonText<Request>(*json)) out.push_back(*r);
        }
        return out;
    }
    std::vector<HTTPLoginRequest> SentLogins() { return SentRequests<HTTPLoginRequest>("Login"); }
    // Steps frames of 1/30 s for `seconds` of game time, each once the requests in flight ended.
    void StepGameTime(double seconds) { Settle(static_cast<int>(seconds * 30 + 0.5)); }

    LocalServer server_;
};

}  // namespace game::testing
