#pragma once
// One row of the on-screen message log: the text on a background coloured by its type.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Image.h"
#include "platform/core/Text.h"
#include "ui/Message_Type.h"

namespace ecto {

class RowMessage : public Component {
public:
    Ref<Text> Text_Message;
    Ref<Image> Image_Back;

    // Light grey for a message, yellow for a warning, red for an error; a type outside these
    // keeps the template's colour.
    void SetMessage(std::string_view message, Message_Type type);
};

}  // namespace ecto
