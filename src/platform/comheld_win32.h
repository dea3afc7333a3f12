#pragma once

// Windows: a reference to a COM object, let go when it goes.

namespace temparix {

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
