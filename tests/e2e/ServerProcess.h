#pragma once
// Processes the network tests run beside them: korvane-server on a free loopback port (the port
// it reports) and redis-server on a free one, each stopped by SIGTERM or killed by SIGKILL, and
// killed if the test ends first. A server's output is kept in `log`.
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace test {

struct ServerProcess {
    pid_t pid = -1;
    FILE* out = nullptr;
    int port = 0;
    std::string log;
    std::vector<std::string> env;  // "NAME=value" set in the process only

    // korvane-server --port 0 with these options.
    bool Start(const std::vector<std::string>& options = {"--max-players", "4"}) {
        std::vector<std::string> args{KORVANE_SERVER_BINARY, "--port", "0"};
        args.insert(args.end(), options.begin(), options.end());
        if (!Spawn(args)) return false;
        char line[512];
        while (std::fgets(line, sizeof line, out)) {
            log += line;
            if (std::sscanf(line, "korvane-server listening on 127.0.0.1:%d", &port) == 1) return true;
        }
        return false;
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port); }
    // SIGTERM; the exit code, -1 for a signal.
    int Stop() { return End(SIGTERM); }
    void Kill() { End(SIGKILL); }
    ~ServerProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out) std::fclose(out);
    }

protected:
    bool Spawn(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            for (auto& e : env) putenv(e.data());
            std::vector<char*> argv;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        out = fdopen(fds[0], "r");
        return pid > 0 && out;
    }
    int End(int signal) {
        if (pid <= 0) return -1;
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        char line[512];
        while (std::fgets(line, sizeof line, out)) log += line;
        std::fclose(out);
        out = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// redis-server on a free loopback port, keeping nothing on disk.
struct RedisProcess : ServerProcess {
    // On `at` (0: a free port), asking for `password` when one is given.
    bool Start(int at = 0, const std::string& password = {}) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            port = at ? at : FreeTcpPort();
            std::vector<std::string> args{"redis-server", "--port", std::to_string(port), "--bind", "127.0.0.1",
                                          "--save", "", "--appendonly", "no"};
            if (!password.empty()) args.insert(args.end(), {"--requirepass", password});
            if (!Spawn(args)) return false;
            char line[512];
            while (std::fgets(line, sizeof line, out)) {
                log += line;
                if (std::string(line).find("Ready to accept connections") != std::string::npos) return true;
            }
            End(SIGKILL);  // the port was taken meanwhile, or redis-server is missing
        }
        return false;
    }
    static int FreeTcpPort() {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        int port = 0;
        if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        close(s);
        return port;
    }
};

}  // namespace test
