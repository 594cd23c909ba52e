#pragma once

#include "platform/classes/component.h"

#include <functional>
#include <string>
#include <typeindex>

namespace vxclasses {

using ComponentFactory = std::function<TComponent*(TComponent* AOwner)>;

// Components named in form descriptions are created by class name.
void RegisterComponentClass(const std::string& ClassName, ComponentFactory Factory);
// Raises Exception, naming the class, when no class of that name was registered.
TComponent* CreateComponentByClassName(const std::string& ClassName, TComponent* AOwner);

// Put one of these at namespace scope in the component's own source file.
template <class T> struct ComponentClassRegistration
{
    explicit ComponentClassRegistration(const char* ClassName)
    {
        RegisterComponentClass(ClassName, [](TComponent* AOwner) { return new T(AOwner); });
    }
};

} // namespace vxclasses
