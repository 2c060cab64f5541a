#pragma once
// The one press path of the tests and the benchmarks: the one active, interactable button bound
// to a handler name, found by the automation driver's own lookup (so a test, a benchmark and a
// script agree on what can be pressed), clicked as a touch would be. Without GoogleTest, so the
// benchmarks use it too; tests call test::Press (Press.h), which fails the test on a miss.
#include <string>
#include <string_view>

#include "platform/automation/ObjectLookup.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"

namespace ecto::test {

// The button bound to `handler`, or nullptr with the lookup's reason in `error` (which names
// hidden or disabled candidates).
inline Button* PressableButton(Engine& engine, std::string_view handler, std::string& error) {
    return ObjectLookup(engine).FindButton(handler, error);
}

// Clicks it; false, with the reason in `error`, when there is none to press.
inline bool PressButton(Engine& engine, std::string_view handler, std::string& error) {
    Button* b = PressableButton(engine, handler, error);
    if (b) b->onClick.Invoke();
    return b != nullptr;
}

}  // namespace ecto::test
