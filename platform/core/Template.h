#pragma once
// Marks an object as a template that Engine::Clone can copy. Rather than copying components
// field by field, a template keeps the function that built it; a clone is built the same way,
// so it can never hold references into the template by mistake.
#include <functional>

#include "platform/core/Component.h"

namespace ecto {

class Template : public Component {
public:
    explicit Template(std::function<void(SceneObject& root)> build) : build(std::move(build)) {}
    std::function<void(SceneObject& root)> build;
};

}  // namespace ecto
