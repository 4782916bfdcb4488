// The gameserver program: first line "listening on PORT", serves, stops cleanly on SIGTERM.
#include "TestSupport.h"

namespace gstest {
namespace {

TEST(ExecutableTest, PrintsItsPortServesAndStopsOnSigterm) {
    ServerProcess server;
    ASSERT_GT(server.port(), 0) << "first line: " << server.firstLine();

    {
        Client client(server.port(), "/Server/WebService/User.asmx", DevSettings().Cipher());
        EXPECT_EQ(client.LoginDevice("exe-device"), Status::OK);
    }

    const auto status = server.Terminate(10000);
    ASSERT_TRUE(status) << "did not stop within 10 s of SIGTERM";
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

}  // namespace
}  // namespace gstest
