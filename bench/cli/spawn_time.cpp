// spawn_time: the wall time of whole processes, started one after another.
//
//   spawn_time [-i FILE] [-s STATUS] ROUNDS -- PROGRAM ARG... [--- PROGRAM ARG...]...
//
// Runs each command once per round, the commands' order turned by one each
// round so that a change of load hits all alike, standard input from FILE
// (/dev/null when not given), standard output and error to /dev/null, and prints
// one line per command: "median_us=M min_us=N max_rss_kib=R" in its order,
// R the largest peak resident memory of its runs. A command whose exit
// status is not STATUS (0) stops the run with status 1. posix_spawn and
// wait4, so the figure is the process's own start, run and end, without a
// shell's, and the memory is the program's: this small process is all that
// the kernel counts of the time before the exec.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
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

struct Run {
    double microseconds;
    long maxRssKib;
};

Run RunOnce(std::vector<char*>& command, const char* input, int expected) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, command[0], &actions, nullptr, command.data(), environ) != 0) {
        std::perror(command[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expected) {
        std::fprintf(stderr, "spawn_time: %s failed (status %d)\n", command[0], status);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::micro>(end - begin).count(), usage.ru_maxrss};
}

} // namespace

int main(int argc, char* argv[]) {
    const char* input = "/dev/null";
    int expected = 0;
    int first = 1;
    for (; first + 1 < argc && argv[first][0] == '-' && argv[first][2] == '\0'; first += 2) {
        if (argv[first][1] == 'i') input = argv[first + 1];
        if (argv[first][1] == 's') expected = std::atoi(argv[first + 1]);
    }
    if (argc < first + 3 || std::string(argv[first + 1]) != "--") {
        std::fprintf(
            stderr,
            "usage: spawn_time [-i FILE] [-s STATUS] ROUNDS -- PROGRAM ARG... [--- PROGRAM ARG...]...\n");
        return 2;
    }
    const int rounds = std::atoi(argv[first]);
    std::vector<std::vector<char*>> commands(1);
    for (int i = first + 2; i < argc; ++i) {
        if (std::string(argv[i]) == "---") {
            commands.emplace_back();
        } else {
            commands.back().push_back(argv[i]);
        }
    }
    for (auto& command : commands) command.push_back(nullptr);
    std::vector<std::vector<double>> times(commands.size());
    std::vector<long> peaks(commands.size(), 0);
    for (int round = 0; round < rounds; ++round)
        for (std::size_t k = 0; k < commands.size(); ++k) {
            const std::size_t which = (k + static_cast<std::size_t>(round)) % commands.size();
            const Run run = RunOnce(commands[which], input, expected);
            times[which].push_back(run.microseconds);
            peaks[which] = std::max(peaks[which], run.maxRssKib);
        }
    for (std::size_t k = 0; k < commands.size(); ++k) {
        auto& t = times[k];
        std::sort(t.begin(), t.end());
        std::printf("median_us=%.1f min_us=%.1f max_rss_kib=%ld\n", t[t.size() / 2], t.front(), peaks[k]);
    }
    return 0;
}
