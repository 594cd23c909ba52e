/*
 * Maps class names to factory functions in one process-wide map, so a form description can name a
 * component's class and get a new instance with a given owner.
 */
#include "platform/classes/classregistry.h"

#include "platform/rtl/exception.h"

#include <map>

namespace vxclasses {

namespace {
std::map<std::string, ComponentFactory>& Registry()
{
    // A function-local static is built on first use, so registrations made from other files'
    // static initialisers work whatever their order.
    static std::map<std::string, ComponentFactory> Classes;
    return Classes;
}
} // namespace

void RegisterComponentClass(const std::string& ClassName, ComponentFactory Factory)
{
    // Registering a name again replaces the earlier factory.
    Registry()[ClassName] = std::move(Factory);
}

TComponent* CreateComponentByClassName(const std::string& ClassName, TComponent* AOwner)
{
    auto Found = Registry().find(ClassName);
    if (Found == Registry().end())
        throw Exception("Class \"" + ClassName + "\" not found");
    return Found->second(AOwner);
}

} // namespace vxclasses
