#pragma once

namespace temparix {

// While one lives, the boxes a view is asked for are shown from the event
// loop once the current work has returned, not inside it. The clock's tick
// holds one: a box opened inside a timer's slot would hold that timer, and so
// the clock, until a person closes it.
class BoxDeferral {
  public:
    BoxDeferral() { ++depth(); }
    ~BoxDeferral() { --depth(); }
    BoxDeferral(const BoxDeferral&) = delete;
    BoxDeferral& operator=(const BoxDeferral&) = delete;
    static bool active() { return depth() > 0; }

  private:
    static int& depth() {
        static int depth = 0;
        return depth;
    }
};

}  // namespace temparix
