#pragma once
// korvane-server as a process of its own on a free loopback port (the port it reports), stopped
// by SIGTERM; killed if the test ends first. Its output is kept in `log`.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace test {

struct ServerProcess {
    pid_t pid = -1;
    FILE* out = nullptr;
    int port = 0;

    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            execl(KORVANE_SERVER_BINARY, KORVANE_SERVER_BINARY, "--port", "0", "--max-players", "4", nullptr);
            _exit(127);
        }
        close(fds[1]);
        out = fdopen(fds[0], "r");
        char line[512];
        while (std::fgets(line, sizeof line, out)) {
            log += line;
            if (std::sscanf(line, "korvane-server listening on 127.0.0.1:%d", &port) == 1) return true;
        }
        return false;
    }
    int Stop() {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        char line[512];
        while (std::fgets(line, sizeof line, out)) log += line;
        std::fclose(out);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~ServerProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    std::string log;
};

}  // namespace test
