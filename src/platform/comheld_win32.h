#pragma once

// Windows: a reference to a COM object, let go when it goes; COM for the
// calling thread for as long as a scope lasts.

#include <objbase.h>

namespace temparix {

// COM started for this thread (single-threaded apartment) and ended with the
// scope; where the thread already has it, only the count goes up and down.
class ComForThisThread {
  public:
    ComForThisThread() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComForThisThread() {
        if (started_) CoUninitialize();
    }
    ComForThisThread(const ComForThisThread&) = delete;
    ComForThisThread& operator=(const ComForThisThread&) = delete;

  private:
    bool started_;
};

template <class T>
class Held {
  public:
    Held() = default;
    ~Held() { Reset(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    void Reset(T* next = nullptr) {
        if (object_) object_->Release();
        object_ = next;
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T** out() {
        Reset();
        return &object_;
    }

  private:
    T* object_ = nullptr;
};

}  // namespace temparix
