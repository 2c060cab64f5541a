#pragma once
// Presses a button the way a script of the automation driver does (PressButton.h); a missing or
// ambiguous button fails the test with the lookup's message.
//
//   test::Press(e, "Trigget_Click_ButtonOnOff");
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/PressButton.h"

namespace ecto::test {

// The button `Press` would press, or nullptr after a failure naming the problem.
inline Button* PressableButton(Engine& engine, std::string_view handler) {
    std::string error;
    Button* b = PressableButton(engine, handler, error);
    if (!b) ADD_FAILURE() << error;
    return b;
}

// Clicks it, as a touch would in the next frame's input phase. Whether there was one.
inline bool Press(Engine& engine, std::string_view handler) {
    Button* b = PressableButton(engine, handler);
    if (b) b->onClick.Invoke();
    return b != nullptr;
}

}  // namespace ecto::test
