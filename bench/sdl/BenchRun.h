#pragma once
// How the benchmark drivers run a benchmark program: spawned with its arguments, its standard
// output read to the end, its last line's "key=value" fields (BenchReport's line) parsed.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/sdl/BenchReport.h"

extern char** environ;

namespace ecto::bench {

using Fields = std::map<std::string, double>;

// Runs a program with its arguments; its last line of output, split into key=value fields.
// The start time is taken just before the program is started.
inline Fields Run(const char* caller, const std::vector<std::string>& args, int64_t* startNs = nullptr,
                  std::string* lastLine = nullptr) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (startNs) *startNs = MonotonicNs();
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    if (rc == 0) waitpid(pid, &status, 0);
    if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: %s failed\n", caller, args[0].c_str());
        return {};
    }
    std::string last;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) last = line;
    if (lastLine) *lastLine = last;
    Fields f;
    std::istringstream words(last);
    for (std::string w; words >> w;)
        if (auto eq = w.find('='); eq != std::string::npos) f[w.substr(0, eq)] = std::atof(w.c_str() + eq + 1);
    return f;
}

}  // namespace ecto::bench
