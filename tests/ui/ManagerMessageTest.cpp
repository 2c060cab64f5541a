/*
 * Tests the on-screen message list and its static Message, Warning and Error calls. Make builds a
 * manager with its row template, container, panel and two buttons, and the static calls then write
 * to the log and, when messaging is enabled, add a row to the container. Other tests open and
 * close the panel through Button_Click, and send a message with no manager present.
 */
#include "ui/ManagerMessage.h"

#include <gtest/gtest.h>

#include "platform/core/Image.h"
#include "platform/core/Template.h"
#include "platform/core/Text.h"
#include "tests/support/TestEngine.h"
#include "ui/RowMessage.h"

namespace ecto {
namespace {

// Given to the Template component as the recipe for a row: it adds the RowMessage and wires its
// image and text. The blue set here matches none of the three message colours, so a row that was
// never coloured would fail the checks.
void BuildRow(SceneObject& root) {
    Engine& e = root.GetEngine();
    RowMessage& row = root.Add<RowMessage>();
    row.Image_Back = &e.CreateObject("Image_Back", &root).Add<Image>();
    row.Text_Message = &e.CreateObject("Text_Message", &root).Add<Text>();
    row.Image_Back->color = {0, 0, 1, 1};  // the template's own colour
}

class ManagerMessageTest : public ::testing::Test {
protected:
    test::TestEngine t;
    Engine& e = t.engine;
    ManagerMessage* log = nullptr;
    SceneObject* container = nullptr;

    // Builds the manager under an inactive root and activates it last, so its creation step sees
    // the wired fields and the messaging flag. The tests check button visibility straight after
    // this call, with no frame in between.
    void Make(bool enabled) {
        SceneObject& root = e.CreateObject("ManagerMessage");
        root.SetActive(false);
        log = &root.Add<ManagerMessage>();
        log->enableMessaging = enabled;
        container = &e.CreateObject("GO_ContainerRow", &root);
        // The template hangs under the root and not under the container, so it is not counted
        // among the rows.
        SceneObject& templ = e.CreateObject("templateMessageRow", &root);
        templ.Add<Template>(BuildRow);
        templ.SetActive(false);
        log->templateMessageRow = &templ;
        log->GO_ContainerRow = container;
        log->Panel_Message = &e.CreateObject("Panel_Message", &root);
        log->Button_Show = &e.CreateObject("Button_Show", &root).Add<Button>();
        log->Button_Hide = &e.CreateObject("Button_Hide", &root).Add<Button>();
        root.SetActive(true);
    }
    // Rows are the container's children in order of arrival; at() throws for a missing row instead
    // of reading past the end.
    RowMessage& Row(size_t i) { return *container->Children().at(i)->Get<RowMessage>(); }
};

TEST_F(ManagerMessageTest, DisabledMessagingOnlyLogsAndHidesTheShowButton) {
    Make(false);
    EXPECT_FALSE(log->Button_Show->Object().ActiveSelf());
    EXPECT_FALSE(log->Button_Hide->Object().ActiveSelf());
    EXPECT_FALSE(log->Panel_Message->ActiveSelf());
    ManagerMessage::Message(e.GetLog(), "hello");
    EXPECT_EQ(e.GetLog().Lines().back(), "hello");
    EXPECT_TRUE(container->Children().empty());
}

TEST_F(ManagerMessageTest, RowsComeInOrderColouredByType) {
    Make(true);
    EXPECT_TRUE(log->Button_Show->Object().ActiveSelf());
    ManagerMessage::Message(e.GetLog(), "one");
    ManagerMessage::Warning(e.GetLog(), "two");
    ManagerMessage::Error(e.GetLog(), "three");
    ASSERT_EQ(container->Children().size(), 3u);
    struct Want {
        const char* text;
        Color color;
    };
    // Expected colours are byte channels divided by 255, in the order of the three calls above.
    const Want want[] = {{"one", {233 / 255.f, 233 / 255.f, 233 / 255.f, 1}},
                         {"two", {1, 241 / 255.f, 47 / 255.f, 1}},
                         {"three", {1, 0, 0, 1}}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Row(i).Text_Message->text, want[i].text);
        EXPECT_EQ(Row(i).Image_Back->color, want[i].color);
    }
    EXPECT_EQ(e.GetLog().Lines().size(), 3u);  // every one also reached the log

    // The value 7 lies outside the three types used above: the text is replaced while the grey of
    // the first row stays.
    Row(0).SetMessage("odd", static_cast<Message_Type>(7));
    EXPECT_EQ(Row(0).Text_Message->text, "odd");
    EXPECT_EQ(Row(0).Image_Back->color, want[0].color);  // an unknown type keeps the colour
}

TEST_F(ManagerMessageTest, TheTwoButtonsOpenAndCloseThePanelAndOthersDoNothing) {
    Make(true);
    Button& other = e.CreateObject("Other").Add<Button>();
    // A button that is neither of the two wired ones must leave the panel closed.
    log->Button_Click(&other);
    EXPECT_FALSE(log->Panel_Message->ActiveSelf());
    EXPECT_TRUE(log->Button_Show->Object().ActiveSelf());
    log->Button_Click(log->Button_Show.Get());
    EXPECT_TRUE(log->Panel_Message->ActiveSelf());
    EXPECT_FALSE(log->Button_Show->Object().ActiveSelf());
    EXPECT_TRUE(log->Button_Hide->Object().ActiveSelf());
    log->Button_Click(log->Button_Hide.Get());
    EXPECT_FALSE(log->Panel_Message->ActiveSelf());
    EXPECT_TRUE(log->Button_Show->Object().ActiveSelf());
}

TEST_F(ManagerMessageTest, WithoutAManagerAMessageOnlyLogs) {
    // Make was not called, so the static call finds no manager and must still reach the log.
    ManagerMessage::Error(e.GetLog(), "early");
    EXPECT_EQ(e.GetLog().Lines().back(), "early");
}

}  // namespace
}  // namespace ecto
