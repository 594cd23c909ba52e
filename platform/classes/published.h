#pragma once

#include "platform/classes/component.h"

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

// What a root class (a form or a data module) publishes to its form description:
// fields bound by component name and methods bound to events by name.
struct TPublishedField
{
    std::string Name;
    // False when the component is not of the field's class.
    std::function<bool(TComponent& Root, TComponent* Value)> Bind;
};

struct TPublishedMethod
{
    std::string Name;
    std::function<TNotifyEvent(TComponent& Root)> Bind;
};

struct TPublishedClass
{
    std::string ClassName;
    std::vector<TPublishedField> Fields;
    std::vector<TPublishedMethod> Methods;
};

void RegisterPublishedClass(std::type_index Type, TPublishedClass Class);
// Nullptr for a class that publishes nothing.
const TPublishedClass* PublishedClassOf(const TComponent& Root);
// The registered class name, or the C++ type name for an unregistered class.
std::string ClassNameOf(const TComponent& Root);

template <class C, class T> TPublishedField PublishedField(const char* Name, T* C::*Member)
{
    return {Name, [Member](TComponent& Root, TComponent* Value) {
                auto* Typed = dynamic_cast<T*>(Value);
                if (!Typed)
                    return false;
                static_cast<C&>(Root).*Member = Typed;
                return true;
            }};
}

template <class C> TPublishedMethod PublishedMethod(const char* Name, void (C::*Method)(TObject*))
{
    return {Name, [Method](TComponent& Root) -> TNotifyEvent {
                C* Self = &static_cast<C&>(Root);
                return [Self, Method](TObject* Sender) { (Self->*Method)(Sender); };
            }};
}

template <class C> struct TRegisterPublishedClass
{
    TRegisterPublishedClass(const char* ClassName, std::vector<TPublishedField> Fields,
                            std::vector<TPublishedMethod> Methods = {})
    {
        RegisterPublishedClass(typeid(C), {ClassName, std::move(Fields), std::move(Methods)});
    }
};

#define PUBLISHED_FIELD(Class, Field) PublishedField(#Field, &Class::Field)
#define PUBLISHED_METHOD(Class, Method) PublishedMethod(#Method, &Class::Method)
