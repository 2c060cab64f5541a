/*
 * Turns messages into rows of an on-screen panel by two paths. Message, Warning and Error go
 * through Send, which writes the log line and adds the row at once. Lines other code writes to the
 * engine's log reach the listener set in OnCreate, wait in _fromLog and become rows in OnFrame.
 * Both paths end in AddRow, and _sending keeps a line from taking both.
 */
#include "ui/ManagerMessage.h"

#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"
#include "ui/RowMessage.h"

namespace ecto {

namespace {
void Show(const Ref<Button>& b, bool on) {
    if (Button* button = b.Get()) button->Object().SetActive(on);
}
void Show(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* object = o.Get()) object->SetActive(on);
}
}  // namespace

ManagerMessage* ManagerMessage::Instance() { return Singleton<ManagerMessage>::Get(); }

void ManagerMessage::OnCreate() {
    if (!Singleton<ManagerMessage>::Register(*this)) return;
    Show(Panel_Message, false);
    Show(Button_Show, enableMessaging);
    Show(Button_Hide, false);
    if (!enableMessaging) return;
    // Tells OnDestroyed that this object set the listener, so a manager that was refused or has
    // messaging off leaves the log's listener alone.
    _listening = true;
    GetEngine().GetLog().SetListener([this](std::string_view text, bool warning) {
        // Rows are objects: made in this component's own frame, not wherever the line was written.
        constexpr size_t kMaxWaiting = 256;
        // The text is copied because it is read a frame later. Once 256 lines wait, further ones
        // get no row until OnFrame empties the queue.
        if (!_sending && _fromLog.size() < kMaxWaiting)
            _fromLog.push_back({std::string(text), warning ? Message_Type::WARNING : Message_Type::MESSAGE});
    });
}

void ManagerMessage::OnFrame() {
    if (_fromLog.empty()) return;
    // Swapping first means a line logged while rows are built waits for the next frame instead of
    // growing the vector being looped over.
    std::vector<Line> lines;
    lines.swap(_fromLog);
    for (const Line& line : lines) AddRow(line.text, line.type);
}

void ManagerMessage::OnDestroyed() {
    if (_listening) GetEngine().GetLog().SetListener({});
}

void ManagerMessage::Button_Click(Button* button) {
    if (!button) return;
    if (button == Button_Show.Get()) {
        Show(Button_Show, false);
        Show(Button_Hide, true);
        Show(Panel_Message, true);
    } else if (button == Button_Hide.Get()) {
        Show(Button_Show, true);
        Show(Button_Hide, false);
        Show(Panel_Message, false);
    }
}

void ManagerMessage::Message(Log& log, std::string_view message) { Send(log, message, Message_Type::MESSAGE); }
void ManagerMessage::Warning(Log& log, std::string_view message) { Send(log, message, Message_Type::WARNING); }
void ManagerMessage::Error(Log& log, std::string_view message) { Send(log, message, Message_Type::ERROR); }

void ManagerMessage::Send(Log& log, std::string_view message, Message_Type type) {
    ManagerMessage* m = Instance();
    if (m) m->_sending = true;
    log.Write(message);
    if (m) m->_sending = false;
    if (!m || !m->enableMessaging) return;
    m->AddRow(message, type);
}

void ManagerMessage::AddRow(std::string_view message, Message_Type type) {
    SceneObject* templ = templateMessageRow.Get();
    SceneObject* container = GO_ContainerRow.Get();
    if (!templ || !container) {
        // Without the flag the listener would queue this warning, and the next frame's AddRow
        // would fail again and write another, without end.
        _sending = true;  // not a row of its own: there is nowhere to put one
        GetEngine().GetLog().Warn("ManagerMessage: no row added: the scene sets no row template or container");
        _sending = false;
        return;
    }
    SceneObject& row = GetEngine().Clone(*templ, container);
    row.SetName("RowMessage");  // the copy would otherwise carry the template's name
    row.SetActive(true);
    if (RowMessage* r = row.Get<RowMessage>()) r->SetMessage(message, type);
}

}  // namespace ecto
