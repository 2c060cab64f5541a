#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/EventRecorder.h"

namespace ecto {
namespace {

// What one run of the app prints on its terminal: warnings always, diagnostics only when
// verbose, and nothing at all with the echo off (tests). Every line is kept and recorded
// whatever reaches the terminal.
TEST(LogTest, TheTerminalGetsWarningsAndDiagnosticsOnlyWhenVerbose) {
    struct Case {
        bool echo, verbose;
        bool diagnosticShown, warningShown;
    };
    const Case cases[] = {{true, false, false, true}, {true, true, true, true}, {false, true, false, false}};
    for (const Case& c : cases) {
        Log log;
        EventRecorder recorder;
        recorder.SetEnabled(true);
        log.SetRecorder(&recorder);
        log.SetEcho(c.echo);
        log.SetVerbose(c.verbose);
        testing::internal::CaptureStderr();
        log.Write("_swipeWidth = 108");
        log.Warn("Missing art: x.png");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("_swipeWidth = 108") != std::string::npos, c.diagnosticShown) << err;
        EXPECT_EQ(err.find("Missing art: x.png") != std::string::npos, c.warningShown) << err;
        ASSERT_EQ(log.Lines().size(), 2u);
        EXPECT_EQ(recorder.Take().size(), 2u);
    }
}

TEST(LogTest, AListenerHearsEveryLineWithItsLevel) {
    Log log;
    log.SetEcho(false);
    std::string heard;
    log.SetListener(
        [&](std::string_view text, bool warning) { heard += std::string(text) + (warning ? "!" : ".") + " "; });
    log.Write("index = 2");
    log.Warn("No audio file - x");
    EXPECT_EQ(heard, "index = 2. No audio file - x! ");
}

}  // namespace
}  // namespace ecto
