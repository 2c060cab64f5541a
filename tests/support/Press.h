#pragma once
// Presses a button the way a script of the automation driver does: the one active, interactable
// button bound to a handler name, found by the driver's own lookup, so a test and a script
// agree on what can be pressed. A missing or ambiguous button fails the test with the lookup's
// message (which names hidden or disabled candidates).
//
//   test::Press(e, "Trigget_Click_ButtonOnOff");
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/automation/ObjectLookup.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"

namespace ecto::test {

// The button `Press` would press, or nullptr after a failure naming the problem.
inline Button* PressableButton(Engine& engine, std::string_view handler) {
    std::string error;
    Button* b = ObjectLookup(engine).FindButton(handler, error);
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
