#pragma once
// App-wide singletons: the first instance registers itself; a later one destroys its own
// object and does nothing more. Use in a component's OnCreate:
//
//   void ManagerSounds::OnCreate() {
//       if (!Singleton<ManagerSounds>::Register(*this)) return;
//       ...
//   }
//   ManagerSounds* ManagerSounds::Instance() { return Singleton<ManagerSounds>::Get(); }
//
// The registration is a weak reference, so a destroyed instance reads as none.
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace ecto {

template <class T>
class Singleton {
public:
    static bool Register(T& self) {
        T* current = _instance.Get();
        if (current && current != &self) {
            self.GetEngine().Destroy(self.Object());
            return false;
        }
        _instance = &self;
        return true;
    }
    static T* Get() { return _instance.Get(); }

private:
    static inline Ref<T> _instance;
};

}  // namespace ecto
