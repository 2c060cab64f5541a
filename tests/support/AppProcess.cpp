/*
 * Starts a program with posix_spawn, feeds its standard input from a file or a held pipe, and
 * collects its exit status and output. The constructor makes a temporary folder, builds the
 * argument and environment arrays and spawns the child with its output sent to files there. Wait
 * polls for the exit and keeps the result in _status, which the destructor checks to decide
 * whether the child still has to be reaped before the folder goes.
 */
#include "tests/support/AppProcess.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <thread>

extern char** environ;

namespace ecto::test {

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string NameOf(const std::string& assignment) { return assignment.substr(0, assignment.find('=')); }

// This process's environment with `extra` laid over it, in English unless `extra` names a
// locale: the tests read the app's English texts whatever the machine's locale is.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> out;
    std::vector<std::string> over = extra;
    over.push_back("SDL_VIDEODRIVER=dummy");
    over.push_back("SDL_AUDIODRIVER=dummy");
    for (const char* locale : {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG=C.UTF-8"}) {
        bool named = false;
        // Names are compared up to the '=', so an extra "LANG=de_DE.UTF-8" keeps out only
        // "LANG=C.UTF-8"; the three empty entries still go in, and an inherited LC_ALL cannot
        // override that LANG.
        for (const std::string& e : extra) named = named || NameOf(e) == NameOf(locale);
        if (!named) over.push_back(locale);
    }
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& o : over) replaced = replaced || NameOf(o) == NameOf(entry);
        if (!replaced) out.push_back(entry);
    }
    out.insert(out.end(), over.begin(), over.end());
    return out;
}

// The pointers borrow from `texts`, which must stay alive and unchanged until the spawn; the
// closing nullptr marks the end of the array.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

std::string AppProcess::Executable() {
    // ECTO_TEST_APP runs these tests against another build of the app (an older one, to see
    // that a test catches what it is meant to).
    const char* other = std::getenv("ECTO_TEST_APP");
    return other && *other ? other : std::string(ECTO_TEST_BINARY_DIR) + "/ectometer";
}

AppProcess::AppProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                       const std::string& input, Input mode) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ecto-app-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    _dir = pattern;
    { std::ofstream(_dir + "/stdin", std::ios::binary) << input; }
    std::signal(SIGPIPE, SIG_IGN);  // a child that quits early must not take the tests with it
    int pipeFds[2] = {-1, -1};
    // Without O_CLOEXEC the child would inherit the write end too and never see the end of its
    // input; the dup2 onto descriptor 0 yields a copy without that flag.
    if (mode == Input::Held && pipe2(pipeFds, O_CLOEXEC) != 0) return;

    std::vector<std::string> argv{Executable()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envp = Environment(env);
    std::vector<char*> argvPtrs = Pointers(argv), envPtrs = Pointers(envp);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (mode == Input::Held)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, (_dir + "/stdin").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (_dir + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (_dir + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawn(&_pid, argvPtrs[0], &actions, nullptr, argvPtrs.data(), envPtrs.data()) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (mode == Input::Held) {
        // With the parent's copy of the read end gone, a write after the child quits fails instead
        // of filling the pipe and blocking.
        close(pipeFds[0]);
        _input = pipeFds[1];
        Send(input);
    }
}

void AppProcess::Send(const std::string& text) {
    std::string_view rest = text;
    // A pipe may take only part of the text, so the loop drops what was written and goes on; an
    // interrupted write is retried, another error ends it.
    while (_input >= 0 && !rest.empty()) {
        const ssize_t n = write(_input, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

void AppProcess::CloseInput() {
    if (_input >= 0) close(_input);
    _input = -1;
}

AppProcess::~AppProcess() {
    // A zero wait checks once, then kills a child that is still running.
    if (_pid > 0 && _status == -2) Wait(0);
    if (!_dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
}

int AppProcess::Wait(double seconds) {
    // A child that reads to the end of its input could not exit while the pipe stays open.
    CloseInput();
    if (_pid <= 0) return -1;
    // A reaped pid cannot be waited for again, so later calls return the stored status.
    if (_status != -2) return _status;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int raw = 0;
    for (;;) {
        const pid_t done = waitpid(_pid, &raw, WNOHANG);
        if (done == _pid) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(_pid, SIGKILL);
            waitpid(_pid, &raw, 0);
            _status = -1;
            return _status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    _status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return _status;
}

std::string AppProcess::Stdout() const { return ReadAll(_dir + "/stdout"); }
std::string AppProcess::Stderr() const { return ReadAll(_dir + "/stderr"); }

}  // namespace ecto::test
