/*
 * Keeps a process-wide stack of shutdown steps and runs them last-added first.
 */
#include "platform/classes/finalization.h"

#include <vector>

namespace vxclasses {

namespace {
std::vector<std::function<void()>>& Steps()
{
    static std::vector<std::function<void()>> Instance;
    return Instance;
}
} // namespace

void AddFinalization(std::function<void()> Step)
{
    Steps().push_back(std::move(Step));
}

void RunFinalization()
{
    while (!Steps().empty()) {
        // Each step is removed before it runs. A step that adds another step gets that step run
        // next, and the loop ends only when the stack is empty.
        std::function<void()> Step = std::move(Steps().back());
        Steps().pop_back();
        Step();
    }
}

} // namespace vxclasses
