#include "platform/classes/published.h"

#include <map>

namespace {
std::map<std::type_index, TPublishedClass>& Registry()
{
    static std::map<std::type_index, TPublishedClass> Classes;
    return Classes;
}
} // namespace

void RegisterPublishedClass(std::type_index Type, TPublishedClass Class)
{
    Registry().insert_or_assign(Type, std::move(Class));
}

const TPublishedClass* PublishedClassOf(const TComponent& Root)
{
    auto Found = Registry().find(typeid(Root));
    return Found == Registry().end() ? nullptr : &Found->second;
}

std::string ClassNameOf(const TComponent& Root)
{
    const TPublishedClass* Class = PublishedClassOf(Root);
    return Class ? Class->ClassName : typeid(Root).name();
}
