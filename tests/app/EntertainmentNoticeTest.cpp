/*
 * Checks that the notice about simulated readings appears on a start where the stored flag is
 * unset, and that closing it, not merely showing it, sets the flag. Both tests drive the real main
 * scene through the ShellTest fixture and read or write the flag in the preferences.
 */
#include "app/EntertainmentNotice.h"

#include <gtest/gtest.h>

#include "platform/core/Button.h"
#include "platform/prefs/PrefStore.h"
#include "tests/app/ShellFixture.h"
#include "ui/PopUpOk.h"

namespace ecto {
namespace {

using test::ShellTest;

TEST_F(ShellTest, TheFirstStartTellsThatReadingsAreSimulatedUntilTheUserClosesIt) {
    Start();
    PopUpOk* ok = PopUpOk::Instance();
    ASSERT_NE(ok, nullptr);
    EXPECT_NE(ok->popUpState, POPUP_STATE::PASSIVE);
    EXPECT_NE(ok->Text_Message->text.find("simulates its readings and detects nothing"), std::string::npos);
    EXPECT_EQ(ok->Text_Ok->text, "OK");
    EXPECT_NE(Detector("DetectorMain"), nullptr);  // the detector loads beneath it
    EXPECT_EQ(e.Prefs().GetInt(EntertainmentNotice::kKeyShown, 0), 0);

    t.Seconds(0.2);
    SceneObject* button = e.Find("PopUpOk")->FindChild("GO_Content/CG_Content/Button_Close");
    ASSERT_NE(button, nullptr);
    button->Get<Button>()->onClick.Invoke();
    EXPECT_EQ(ok->popUpState, POPUP_STATE::PASSIVE);
    EXPECT_EQ(e.Prefs().GetInt(EntertainmentNotice::kKeyShown, 0), 1);
}

TEST_F(ShellTest, OnceClosedTheNoticeIsNotShownAgain) {
    // The flag must be stored before Start, because the start decides whether to show the notice.
    e.Prefs().SetInt(EntertainmentNotice::kKeyShown, 1);
    Start();
    EXPECT_EQ(PopUpOk::Instance()->popUpState, POPUP_STATE::PASSIVE);
}

}  // namespace
}  // namespace ecto
