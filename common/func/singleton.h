#pragma once

namespace Common::Func {

// A base whose derived type T has one instance, made with T's parameterless constructor on
// first use and never reset. Main thread only.
template <class T>
class Singleton {
  public:
    static T& ins() {
        if (!_ins) {
            _ins = new T();
        }
        return *_ins;
    }

  private:
    // Never destroyed: it lives until the process ends, so no exit-time destruction order
    // can leave it pointing at what it uses.
    static inline T* _ins = nullptr;
};

}  // namespace Common::Func
