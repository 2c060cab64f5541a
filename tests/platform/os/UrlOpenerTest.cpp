// UrlOpener with a stand-in opener: a script that writes down the arguments it was given, so
// the test sees exactly what a browser would get. Shell-special characters must arrive as one
// untouched argument, and only http(s) URLs may start anything at all.
#include "platform/os/UrlOpener.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"

namespace ecto {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder holding the script, and the opener points at that script before
// the test body runs. A test calls Open, then Received to collect what the script wrote.
struct UrlOpenerTest : ::testing::Test {
    Log log;
    fs::path dir;
    UrlOpener opener;

    UrlOpenerTest() {
        log.SetEcho(false);
        // mkdtemp overwrites the six X characters in place, so it needs a writable string that
        // outlives the call.
        std::string pattern = (fs::temp_directory_path() / "ecto-url-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        const fs::path script = dir / "opener";
        // The script writes argv.part and then renames it, so argv is either absent or complete.
        // The temporary stream closes at the end of this statement; a file still open for writing
        // could not be executed.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "out=\"$(dirname \"$0\")/argv\"\n"
                                 "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.part\"\n"
                                 "mv \"$out.part\" \"$out\"\n";
        fs::permissions(script, fs::perms::owner_all);
        opener.SetProgram(script.string());
    }
    ~UrlOpenerTest() override {
        // Reap comes before the removal, so that no script is still writing into the folder while
        // it is deleted.
        opener.Reap(true);
        fs::remove_all(dir);
    }

    // What the opener was started with: the argument count, then one argument per line.
    std::string Received() {
        opener.Reap(true);
        std::ifstream in(dir / "argv");
        std::stringstream s;
        s << in.rdbuf();
        // Removing the file makes each call report only what ran since the previous one. If
        // nothing ran there is no file, and the result is an empty string.
        fs::remove(dir / "argv");
        return s.str();
    }
};

TEST_F(UrlOpenerTest, WebUrlsArriveAsOneUntouchedArgument) {
    // A shell reading the second URL would run its touch commands, and splitting the third at
    // spaces would hand over two arguments, giving a count of 2.
    const std::string urls[] = {
        "https://example.com/privacy",
        "HTTP://Example.com/a b?q=\"x\"&r='y';touch pwned;$(touch pwned2)`touch pwned3`|cat>x",
        "https://example.com/--help -v",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(opener.Open(url, log));
        EXPECT_EQ(Received(), "1\n" + url + "\n");
    }
    // The marker files are looked for both beside the script and in the test's own working
    // directory.
    EXPECT_FALSE(fs::exists(dir / "pwned") || fs::exists("pwned") || fs::exists("pwned2") || fs::exists("pwned3"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(UrlOpenerTest, OtherSchemesAreLoggedAndNotOpened) {
    const std::pair<std::string, std::string> cases[] = {
        {"market://details?id=app.ectometer",
         "Not opening market://details?id=app.ectometer: no handler for market:// on this desktop"},
        {"file:///etc/passwd", "Not opening file:///etc/passwd: no handler for file:// on this desktop"},
        {"javascript:alert(1)", "Not opening javascript:alert(1): no handler for javascript: on this desktop"},
        {"example.com/page", "Not opening example.com/page: not a URL"},
        {"https://example.com/\nsecond line", "Not opening a URL with control characters in it"},
    };
    for (const auto& [url, line] : cases) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(opener.Open(url, log));
        ASSERT_EQ(log.Lines().size(), 1u);
        // TakeLines empties the log, so the size check of 1 holds afresh for each case.
        EXPECT_EQ(log.TakeLines()[0], line);
    }
    EXPECT_EQ(Received(), "") << "the opener must not have run";
}

TEST_F(UrlOpenerTest, AMissingOpenerIsLoggedNotFatal) {
    opener.SetProgram((dir / "no-such-opener").string());
    EXPECT_FALSE(opener.Open("https://example.com", log));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("cannot start"), std::string::npos) << log.Lines()[0];
    // A program that failed to start leaves no child to collect.
    EXPECT_EQ(opener.Reap(true), 0u);
}

TEST_F(UrlOpenerTest, NotShowingPagesAcceptsWebUrlsAndStartsNothing) {
    opener.SetShowsPages(false);
    EXPECT_TRUE(opener.Open("https://example.com/privacy", log));
    EXPECT_FALSE(opener.Open("market://details?id=app.ectometer", log));
    EXPECT_EQ(log.Lines().size(), 1u) << "only the refusal is logged";
    EXPECT_EQ(Received(), "") << "the opener must not have run";
}

TEST(UrlOpenerStorePage, TheIdStaysTheValueOfId) {
    // Reserved characters and non-ASCII bytes are percent-encoded one byte at a time: & becomes
    // %26, and the two bytes C3 A9 become %C3%A9. Letters, dots, hyphens, underscores and tildes
    // stay as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"com.ectometer.app", "https://play.google.com/store/apps/details?id=com.ectometer.app"},
        {"a_b-c~d", "https://play.google.com/store/apps/details?id=a_b-c~d"},
        {"x&hl=de#top", "https://play.google.com/store/apps/details?id=x%26hl%3Dde%23top"},
        {"a b/..\xC3\xA9", "https://play.google.com/store/apps/details?id=a%20b%2F..%C3%A9"},
        {"", "https://play.google.com/store/apps/details?id="},
    };
    for (const auto& [id, url] : cases) EXPECT_EQ(UrlOpener::StorePage(id), url) << id;
}

}  // namespace
}  // namespace ecto
