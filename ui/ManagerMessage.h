#pragma once
// An on-screen debugging console. Any code can send it a message, a warning or an error; each
// goes to the platform log and, with messaging enabled, also becomes a coloured row in a panel
// that a pair of buttons opens and closes. Rows accumulate for as long as the scene lives.
// With messaging enabled, the platform log's own lines (the app's diagnostics, which the
// terminal shows only with --verbose) become rows too, warnings in yellow, on the next frame.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Button.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "ui/Message_Type.h"

namespace ecto {

class Log;
class SceneObject;

class ManagerMessage : public Component {
public:
    bool enableMessaging = false;
    Ref<SceneObject> templateMessageRow;  // carries a Template that builds a RowMessage
    Ref<SceneObject> GO_ContainerRow;
    Ref<SceneObject> Panel_Message;
    Ref<SceneObject> Panel_FrameRate;  // scene content; nothing here touches it
    Ref<Button> Button_Show;
    Ref<Button> Button_Hide;
    std::string messageLog;

    static ManagerMessage* Instance();

    // Write to `log` (the platform log) and add a row when a manager with messaging exists.
    static void Message(Log& log, std::string_view message);
    static void Warning(Log& log, std::string_view message);
    static void Error(Log& log, std::string_view message);

    // Bound to both buttons; each passes itself. Any other button changes nothing.
    void Button_Click(Button* button);

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    static void Send(Log& log, std::string_view message, Message_Type type);
    void AddRow(std::string_view message, Message_Type type);

    struct Line {
        std::string text;
        Message_Type type;
    };
    std::vector<Line> _fromLog;  // heard from the platform log, shown on the next frame
    bool _sending = false;       // a Send is writing its own line, which is shown already
    bool _listening = false;
};

}  // namespace ecto
