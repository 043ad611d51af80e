// spawn_time: the wall time of whole processes, started one after another.
//
//   spawn_time ROUNDS -- PROGRAM ARG... [--- PROGRAM ARG...]...
//
// Runs each command once per round, the commands' order turned by one each
// round so that a change of load hits all alike, standard input from
// /dev/null and standard output to /dev/null, and prints one line per
// command: "median_us=M min_us=N" in its order. A command that fails (exit
// status not 0) stops the run with status 1. posix_spawn and wait4, so the
// figure is the process's own start, run and end, without a shell's.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

double RunOnce(std::vector<char*>& command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, command[0], &actions, nullptr, command.data(), environ) != 0) {
        std::perror(command[0]);
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "spawn_time: %s failed (status %d)\n", command[0], status);
        std::exit(1);
    }
    return std::chrono::duration<double, std::micro>(end - begin).count();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4 || std::string(argv[2]) != "--") {
        std::fprintf(stderr, "usage: spawn_time ROUNDS -- PROGRAM ARG... [--- PROGRAM ARG...]...\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    std::vector<std::vector<char*>> commands(1);
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "---") {
            commands.emplace_back();
        } else {
            commands.back().push_back(argv[i]);
        }
    }
    for (auto& command : commands) command.push_back(nullptr);
    std::vector<std::vector<double>> times(commands.size());
    for (int round = 0; round < rounds; ++round)
        for (std::size_t k = 0; k < commands.size(); ++k) {
            const std::size_t which = (k + static_cast<std::size_t>(round)) % commands.size();
            times[which].push_back(RunOnce(commands[which]));
        }
    for (auto& t : times) {
        std::sort(t.begin(), t.end());
        std::printf("median_us=%.1f min_us=%.1f\n", t[t.size() / 2], t.front());
    }
    return 0;
}
