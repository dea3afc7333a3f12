#pragma once

namespace temparix::test {

// Heap allocations made through operator new since the program started.
// Only programs that link countingnew.cpp count them.
long AllocationCount();

}  // namespace temparix::test
