/*
 * Fills in a log row, writing the text before looking for the background, so a row without an
 * image still shows its message.
 */
#include "ui/RowMessage.h"

namespace ecto {

namespace {
// Scales 0-255 channels to 0-1 at full opacity; 233 becomes about 0.914.
constexpr Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }
}  // namespace

void RowMessage::SetMessage(std::string_view message, Message_Type type) {
    if (Text* t = Text_Message.Get()) t->text = message;
    Image* back = Image_Back.Get();
    if (!back) return;
    switch (type) {
        case Message_Type::MESSAGE:
            back->color = Rgb(233, 233, 233);
            break;
        case Message_Type::WARNING:
            back->color = Rgb(255, 241, 47);
            break;
        case Message_Type::ERROR:
            back->color = Rgb(255, 0, 0);
            break;
    }
}

}  // namespace ecto
