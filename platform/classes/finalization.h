#pragma once

#include <functional>

namespace vxclasses {

// Work that runs once at the program's end, after the application's components are destroyed,
// the latest added first (as units finalise in the reverse order of their initialisation).
void AddFinalization(std::function<void()> Step);
void RunFinalization();

} // namespace vxclasses
