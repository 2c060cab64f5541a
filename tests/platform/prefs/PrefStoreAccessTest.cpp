// The preference store where the app's user is refused something: a file it cannot open, a lock
// file it cannot use, a folder it cannot lock. Each case runs in a child process as an ordinary
// user, so that the refusal is real even when the tests run as root (CI does): root gives the
// files to the unprivileged "nobody" account, or keeps them from it, and the child drops to it.
#include <gtest/gtest.h>

#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

namespace ecto {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr uid_t kNobody = 65534;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HasEntryStartingWith(const fs::path& dir, std::string_view prefix) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with(prefix)) return true;
    return false;
}

class PrefStoreAccessTest : public ::testing::Test {
protected:
    fs::path root;
    fs::path dir;
    bool asRoot = geteuid() == 0;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ecto-access-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        dir = root / "ectometer";
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::owner_all);
        // The child must reach the folder: as root, it and its parent go to "nobody".
        if (asRoot) {
            ASSERT_EQ(chown(root.c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(chown(dir.c_str(), kNobody, kNobody), 0);
        }
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir, fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }
    // A file the child may not open: root's own, mode 0600, when running as root; mode 000
    // otherwise.
    void KeepFromChild(const fs::path& path) {
        if (asRoot) {
            ASSERT_EQ(chown(path.c_str(), 0, 0), 0);
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        } else {
            fs::permissions(path, fs::perms::none);
        }
    }
    // Runs `body` in a child process as an unprivileged user; what it printed on failure, or ""
    // when it returned "".
    std::string InChild(const std::function<std::string()>& body) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return "no pipe";
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            std::string failure;
            if (asRoot && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
                failure = "could not drop to nobody";
            if (failure.empty()) failure = body();
            if (!failure.empty()) (void)!write(pipeFds[1], failure.data(), failure.size());
            _exit(failure.empty() ? 0 : 1);
        }
        close(pipeFds[1]);
        std::string out;
        char buffer[512];
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
        close(pipeFds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status)) return "the child died: " + out;
        if (WEXITSTATUS(status) != 0 && out.empty()) return "the child failed";
        return out;
    }
};

// A "prefs" the user cannot open is no damaged file: it stays where and as it is, the app runs
// on the defaults, and no write lands over it.
TEST_F(PrefStoreAccessTest, AFileThatCannotBeOpenedIsLeftAsItIsAndWritesAreRefused) {
    const std::string good = PrefStore::FormatFile({{"alpha", PrefValue(1)}});
    { std::ofstream(dir / "prefs", std::ios::binary) << good; }
    KeepFromChild(dir / "prefs");
    const std::string failure = InChild([&]() -> std::string {
        Log log;
        log.SetEcho(false);
        PrefStore store = PrefStore::Open(dir.string(), log);
        if (store.KeyCount() != 0) return "read keys it could not read";
        if (log.Lines().size() != 1) return "expected one log line, got " + std::to_string(log.Lines().size());
        const std::string line = log.Lines()[0];
        if (line.find("cannot be read") == std::string::npos || line.find("damaged") != std::string::npos)
            return "unclear log line: " + line;
        store.SetInt("beta", 2);
        store.SetInt("beta", 3);
        if (store.IsSaved()) return "a write was taken as saved";
        if (log.Lines().size() != 1) return "a refused write logged again: " + log.Lines().back();
        return "";
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(ReadBytes(dir / "prefs"), good);
    EXPECT_FALSE(HasEntryStartingWith(dir, "prefs.damaged-"));
    EXPECT_FALSE(fs::exists(dir / "prefs.tmp"));
}

// A "prefs.lock" the store cannot use: the folder itself is locked instead, so the store writes
// and a second store on the folder still finds it taken.
TEST_F(PrefStoreAccessTest, AnUnusableLockFileFallsBackToLockingTheFolder) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
    } cases[] = {
        {"a link", [](const fs::path& lock) { fs::create_symlink("/dev/null", lock); }},
        {"a FIFO", [](const fs::path& lock) { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); }},
        {"a folder", [](const fs::path& lock) { fs::create_directory(lock); }},
        {"refused",
         [this](const fs::path& lock) {
             std::ofstream(lock) << "1\n";
             KeepFromChild(lock);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path lock = dir / "prefs.lock";
        fs::remove_all(lock);
        fs::remove(dir / "prefs");
        c.plant(lock);
        const std::string failure = InChild([&]() -> std::string {
            Log log;
            log.SetEcho(false);
            PrefStore first = PrefStore::Open(dir.string(), log);
            first.SetInt("k", 1);
            if (!first.IsSaved()) return "the first store did not save";
            if (!first.InUseMessage().empty()) return "the first store found the folder taken";
            PrefStore second = PrefStore::Open(dir.string(), log);
            if (second.InUseMessage().empty()) return "a second store on the folder was not kept out";
            second.SetInt("k", 2);
            if (second.IsSaved()) return "the second store wrote";
            return "";
        });
        EXPECT_EQ(failure, "");
    }
}

// When neither the lock file nor the folder can be locked, two writers cannot be kept apart:
// the store says so once and keeps its changes in memory.
TEST_F(PrefStoreAccessTest, WithNoLockAtAllWritesAreRefused) {
    fs::create_directory(dir / "prefs.lock");  // unusable as a lock file
    if (asRoot) {
        ASSERT_EQ(chown((dir / "prefs.lock").c_str(), kNobody, kNobody), 0);
    }
    // Writable and searchable, but not readable: the folder cannot be opened to lock it.
    fs::permissions(dir, fs::perms::owner_write | fs::perms::owner_exec);
    const std::string failure = InChild([&]() -> std::string {
        Log log;
        log.SetEcho(false);
        PrefStore store = PrefStore::Open(dir.string(), log);
        store.SetInt("k", 1);
        if (store.IsSaved()) return "a write went ahead without a lock";
        if (log.Lines().size() != 1) return "expected one log line, got " + std::to_string(log.Lines().size());
        if (log.Lines()[0].find("cannot be locked") == std::string::npos) return "unclear log line: " + log.Lines()[0];
        return "";
    });
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(fs::exists(dir / "prefs"));
}

}  // namespace
}  // namespace ecto
