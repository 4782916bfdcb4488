// The gameserver program: first line "listening on PORT", serves, stops cleanly on SIGTERM.
#include "TestSupport.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gstest {
namespace {

// Reads one line from `fd` within `ms` milliseconds.
std::string ReadLine(int fd, int ms) {
    std::string line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return line;
}

TEST(ExecutableTest, PrintsItsPortServesAndStopsOnSigterm) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(GAMESERVER_EXE, GAMESERVER_EXE, "--port", "0", "--db", ":memory:", "--assets",
              TAVIK_TEST_ASSETS, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    const std::string first = ReadLine(out[0], 30000);
    int port = 0;
    ASSERT_EQ(std::sscanf(first.c_str(), "listening on %d", &port), 1) << "first line: " << first;
    ASSERT_GT(port, 0);

    {
        Client client(port, "/Server/WebService/User.asmx", DevSettings().Cipher());
        game::HTTPLoginRequest rq;
        rq.LoginType = game::LoginType::DEVICE_ID;
        rq.DeviceID = "exe-device";
        EXPECT_EQ(client.Call<Operation::Login>(rq).Status, Status::OK);
    }

    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 200 && done == 0; ++i) {
        done = waitpid(pid, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "did not stop within 10 s of SIGTERM";
    }
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(out[0]);
}

}  // namespace
}  // namespace gstest
