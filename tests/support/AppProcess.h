#pragma once
// The built app as a real process, for tests of what only a whole run shows (where a headless
// run leaves its files, two copies on one preference folder, a config path that would block):
//
//   AppProcess app({"--headless", "--prefs-dir", dir, "--script", "-"}, {"XDG_PICTURES_DIR=/x"}, "frames 1\nquit\n");
//   int status = app.Wait(30);   // the exit status; -1 when it had to be killed
//   app.Stderr();                // what it logged
//
// The child gets this process's environment with `env` (NAME=VALUE) laid over it, and
// SDL_VIDEODRIVER/SDL_AUDIODRIVER set to dummy. Its standard input is `input`, then the end of
// input; with Input::Held it is a pipe that stays open for Send() until CloseInput() (or Wait),
// so a scripted run can be kept alive and steered. Its output goes to files in a temporary
// folder, removed with the object.
#include <sys/types.h>
#include <string>
#include <vector>

namespace ecto::test {

class AppProcess {
public:
    enum class Input { Closed, Held };
    AppProcess(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& input,
               Input mode = Input::Closed);
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // The path of the app under test: this build's, or $ECTO_TEST_APP when set.
    static std::string Executable();

    bool Started() const { return _pid > 0; }
    pid_t Pid() const { return _pid; }
    // Waits up to `seconds` for the exit; kills it past that. The exit status, or -1 when it
    // was killed or died of a signal.
    int Wait(double seconds);
    // More standard input (Input::Held only), and its end.
    void Send(const std::string& text);
    void CloseInput();
    std::string Stdout() const;
    std::string Stderr() const;

private:
    std::string _dir;
    pid_t _pid = -1;
    int _input = -1;   // the write end of a held standard input
    int _status = -2;  // -2: not reaped yet
};

}  // namespace ecto::test
