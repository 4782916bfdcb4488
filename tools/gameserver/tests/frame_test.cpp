// The settings file, the wire frame both ways, and requests the server cannot read.
#include "TestSupport.h"

#include "platform/Base64.h"

namespace gstest {
namespace {

// Checks the protocol from the settings file up to the HTTP reply. The settings tests need no
// server: one reads the development file, the other feeds broken texts to the parser. The
// FrameTest cases talk to a running server, either through a bare HTTP client that shows the bytes
// as sent or through the test client, whose PostRaw hands back the status and readable text. A
// request passes through form field, escapes, Base64, cipher and JSON record, and the unreadable
// cases break these layers in turn.
TEST(ProtocolSettingsTest, DevelopmentFileGivesAUsableKeyAndServicePath) {
    const auto s = DevSettings();
    EXPECT_TRUE(s.Cipher().IsValid());
    ASSERT_TRUE(s.ServicePath());
    EXPECT_EQ(*s.ServicePath(), "/Server/WebService/User.asmx");
}

TEST(ProtocolSettingsTest, RefusesUnusableSettings) {
    // Apart from the broken JSON, each text has one flaw and is otherwise usable, so the refusal
    // can be tied to it. The short key is valid Base64: 12 characters with one pad decode to 8
    // bytes, while AES needs at least 16.
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"not JSON", "{"},
        {"unknown member",
         R"({"ProtocolKey":"1RPjHlZzD2Z+QwGoUaXpfA==","ServerURL":"http://h/Server/WebService/User.asmx","X":1})"},
        {"key not Base64",
         R"({"ProtocolKey":"not base64!","ServerURL":"http://h/Server/WebService/User.asmx"})"},
        {"key of 8 bytes",
         R"({"ProtocolKey":"AAAAAAAAAAA=","ServerURL":"http://h/Server/WebService/User.asmx"})"},
        {"address without path", R"({"ProtocolKey":"1RPjHlZzD2Z+QwGoUaXpfA==","ServerURL":"http://h"})"},
        {"another path", R"({"ProtocolKey":"1RPjHlZzD2Z+QwGoUaXpfA==","ServerURL":"http://h/api/User"})"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(gameserver::ParseProtocolSettings(c.text, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // Looks for the start of the key that several of the cases carry, since an error text may
        // end up in a log.
        EXPECT_EQ(error.find("1RPjHlZzD2Z"), std::string::npos)
            << c.name << ": the key must not show in " << error;
    }
}

class FrameTest : public ServerTest {};

TEST_F(FrameTest, ReplyIsCipherTextOfTheResponseJson) {
    game::HTTPLoginRequest rq;
    rq.LoginType = game::LoginType::DEVICE_ID;
    rq.DeviceID = "frame-device";
    // A bare HTTP client is used so that the body can be examined before anything deciphers it.
    httplib::Client http("127.0.0.1", server_->port());
    auto res = http.Post((server_->servicePath() + "/Login").c_str(), client_->Body(platform::ToJsonText(rq)),
                         "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(platform::Base64Decode(res->body)) << "the body is Base64";
    EXPECT_EQ(res->body.find("AccessToken"), std::string::npos) << "the body is not plain JSON";
    auto plain = platform::DecryptFromBase64(res->body, DevSettings().Cipher());
    ASSERT_TRUE(plain);
    auto rp = platform::FromJsonText<game::HTTPLoginResponse>(*plain);
    ASSERT_TRUE(rp);
    EXPECT_EQ(rp->Status, Status::OK);
    // Base64 characters outside letters and digits reach the server escaped twice (%252b …).
    const std::string body = client_->Body(platform::ToJsonText(rq));
    // A plus sign becomes %2b in the first escape and %252b in the second. A bare plus or a %2b in
    // the body would mean that an escape was left out.
    EXPECT_EQ(body.find('+'), std::string::npos);
    EXPECT_EQ(body.find("%2b"), std::string::npos);
}

TEST_F(FrameTest, UnreadableRequestsGetStatus3AndTheServerGoesOn) {
    const auto other =
        platform::AesCipher::FromBase64("AAAAAAAAAAAAAAAAAAAAAA==", "AAAAAAAAAAAAAAAAAAAAAA==");
    // Wraps data in the same two escapes as a proper request, so that the server gets as far as
    // the data itself and fails there.
    auto escaped = [](const std::string& base64) {
        return platform::FormEncode({{"data", platform::UrlEscape(base64)}});
    };
    // Readable as a login record, so the cases built from it fail because of the key or the
    // missing encryption, not because of the JSON.
    const std::string validLogin = R"({"LoginType":1,"DeviceID":"x"})";
    struct Case {
        const char* name;
        std::string body;
    } cases[] = {
        {"no body", ""},
        {"no data field", "other=1"},
        {"empty data", "data="},
        {"not Base64", "data=%2525%2525%2525"},
        {"another key", escaped(*platform::EncryptToBase64(validLogin, other))},
        {"plain JSON", escaped(validLogin)},
        {"cipher text of no JSON", client_->Body("hello")},
        {"a member the record lacks", client_->Body(R"({"LoginType":1,"DeviceID":"x","Password":"p"})")},
        {"a member of the wrong kind", client_->Body(R"({"LoginType":"one","DeviceID":"x"})")},
        {"JSON that is not an object", client_->Body("[1,2,3]")},
    };
    // An unreadable request is still answered with HTTP 200; the failure shows in the reply
    // record, which carries an error text and no access token.
    for (const auto& c : cases) {
        const auto raw = client_->PostRaw("Login", c.body);
        EXPECT_EQ(raw.http, 200) << c.name;
        auto rp = platform::FromJsonText<game::HTTPLoginResponse>(raw.text);
        ASSERT_TRUE(rp) << c.name << ": " << raw.text;
        EXPECT_EQ(rp->Status, Status::E_SERVER_EXCEPTION) << c.name;
        EXPECT_FALSE(rp->ErrorMsg.empty()) << c.name;
        EXPECT_TRUE(rp->AccessToken.empty()) << c.name;
    }
    Login("after-the-garbage");  // still serving
}

TEST_F(FrameTest, UnknownOperationIs404WithStatus3) {
    // Operation names are matched with their case, so "login" is as unknown as a made-up name. The
    // 404 still carries a reply record.
    for (const char* op : {"NoSuchOperation", "login", ""}) {
        const auto raw = client_->PostRaw(op, client_->Body("{}"));
        EXPECT_EQ(raw.http, 404) << op;
        auto rp = platform::FromJsonText<game::HTTPResponseBase>(raw.text);
        ASSERT_TRUE(rp) << op;
        EXPECT_EQ(rp->Status, Status::E_SERVER_EXCEPTION);
    }
    httplib::Client http("127.0.0.1", server_->port());
    // The operation exists, but the path before it is not the service path, so the name alone does
    // not reach it.
    auto res = http.Post("/Elsewhere/Login", client_->Body("{}"), "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
}

}  // namespace
}  // namespace gstest
