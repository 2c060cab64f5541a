#pragma once
// The built app as a real process, for tests of what only a whole run shows (where a headless
// run leaves its files, two copies on one preference folder, a config path that would block):
//
//   AppProcess app({"--headless", "--prefs-dir", dir, "--script", "-"}, {"XDG_PICTURES_DIR=/x"}, "frames 1\nquit\n");
//   int status = app.Wait(30);   // the exit status; -1 when it had to be killed
//   app.Stderr();                // what it logged
//
// The child gets this process's environment with `env` (NAME=VALUE) laid over it, and
// SDL_VIDEODRIVER/SDL_AUDIODRIVER set to dummy. Its standard input is `input`; its output goes
// to files in a temporary folder, removed with the object.
#include <sys/types.h>
#include <string>
#include <vector>

namespace ecto::test {

class AppProcess {
public:
    AppProcess(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& input);
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // The path of the app under test: this build's, or $ECTO_TEST_APP when set.
    static std::string Executable();

    bool Started() const { return _pid > 0; }
    // Waits up to `seconds` for the exit; kills it past that. The exit status, or -1 when it
    // was killed or died of a signal.
    int Wait(double seconds);
    std::string Stdout() const;
    std::string Stderr() const;

private:
    std::string _dir;
    pid_t _pid = -1;
    int _status = -2;  // -2: not reaped yet
};

}  // namespace ecto::test
