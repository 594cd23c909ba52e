/*
 * Keeps a process-wide map from a root class's C++ type to what it publishes, looked up by a
 * component's dynamic type.
 */
#include "platform/classes/published.h"

#include <map>

namespace vxclasses {

namespace {
std::map<std::type_index, PublishedClass>& Registry()
{
    static std::map<std::type_index, PublishedClass> Classes;
    return Classes;
}
} // namespace

void RegisterPublishedClass(std::type_index Type, PublishedClass Class)
{
    Registry().insert_or_assign(Type, std::move(Class));
}

const PublishedClass* PublishedClassOf(const TComponent& Root)
{
    // typeid of a polymorphic reference gives the most derived type. So an unregistered subclass
    // of a registered class finds nothing.
    auto Found = Registry().find(typeid(Root));
    return Found == Registry().end() ? nullptr : &Found->second;
}

std::string ClassNameOf(const TComponent& Root)
{
    const PublishedClass* Class = PublishedClassOf(Root);
    // The string from typeid's name() is implementation-defined.
    return Class ? Class->ClassName : typeid(Root).name();
}

} // namespace vxclasses
