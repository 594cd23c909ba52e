#pragma once

#include "platform/classes/component.h"

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace vxclasses {

// What a root class (a form or a data module) publishes to its form description:
// fields bound by component name and methods bound to events by name.
struct PublishedField
{
    std::string Name;
    // False when the component is not of the field's class.
    std::function<bool(TComponent& Root, TComponent* Value)> Bind;
};

struct PublishedMethod
{
    std::string Name;
    std::function<TNotifyEvent(TComponent& Root)> Bind;
};

struct PublishedClass
{
    std::string ClassName;
    std::vector<PublishedField> Fields;
    std::vector<PublishedMethod> Methods;
};

void RegisterPublishedClass(std::type_index Type, PublishedClass Class);
// Nullptr for a class that publishes nothing.
const PublishedClass* PublishedClassOf(const TComponent& Root);
// The registered class name, or the C++ type name for an unregistered class.
std::string ClassNameOf(const TComponent& Root);

template <class C, class T> PublishedField PublishField(const char* Name, T* C::*Member)
{
    return {Name, [Member](TComponent& Root, TComponent* Value) {
                auto* Typed = dynamic_cast<T*>(Value);
                if (!Typed)
                    return false;
                static_cast<C&>(Root).*Member = Typed;
                return true;
            }};
}

template <class C> PublishedMethod PublishMethod(const char* Name, void (C::*Method)(TObject*))
{
    return {Name, [Method](TComponent& Root) -> TNotifyEvent {
                C* Self = &static_cast<C&>(Root);
                return [Self, Method](TObject* Sender) { (Self->*Method)(Sender); };
            }};
}

template <class C> struct PublishedClassRegistration
{
    PublishedClassRegistration(const char* ClassName, std::vector<PublishedField> Fields,
                               std::vector<PublishedMethod> Methods = {})
    {
        RegisterPublishedClass(typeid(C), {ClassName, std::move(Fields), std::move(Methods)});
    }
};

} // namespace vxclasses

#define PUBLISHED_FIELD(Class, Field) vxclasses::PublishField(#Field, &Class::Field)
#define PUBLISHED_METHOD(Class, Method) vxclasses::PublishMethod(#Method, &Class::Method)
