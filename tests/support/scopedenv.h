#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vxtest {

// Sets (or, given nullopt, unsets) an environment variable of this process for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* Name, const std::optional<std::string>& Value) : FName(Name)
    {
        if (const char* Old = std::getenv(Name))
            FOld = Old;
        Apply(Value);
    }
    ~ScopedEnv() { Apply(FOld); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& Value)
    {
        if (Value)
            setenv(FName.c_str(), Value->c_str(), 1);
        else
            unsetenv(FName.c_str());
    }

    std::string FName;
    std::optional<std::string> FOld;
};

} // namespace vxtest
