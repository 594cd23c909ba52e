#pragma once

#include "platform/classes/component.h"
#include "platform/rtl/exception.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vxclasses {

// A value as the form description stores it.
struct PropValue
{
    enum ValueKind { vaInt, vaString, vaIdent, vaBinary, vaCollection };
    ValueKind Kind = vaInt;
    int64_t Integer = 0;
    std::string Text; // vaString (UTF-8), vaIdent, or the bytes of vaBinary
    bool IsTrue() const { return Kind == vaIdent && Text == "True"; }
};

} // namespace vxclasses

class EReadError : public Exception
{
public:
    using Exception::Exception;
};

class EResNotFound : public Exception
{
public:
    using Exception::Exception;
};

// Set before any form is created: a form class can be built only from its description.
extern bool RequireDerivedFormResource;

// Reads one form description into its root component and the components it creates.
class TReader
{
public:
    // Raises EReadError naming the component and the property.
    [[noreturn]] void UnknownProperty(const TComponent& Component, const std::string& PropName);
    // Assign is called with the component named Target once the whole description has been read.
    void FixupReference(const std::string& Target, std::function<void(TComponent*)> Assign);
    // The published method of the root with that name, bound to the root.
    TNotifyEvent MethodByName(const std::string& MethodName);

    // Builds Root from the description stored under the upper-cased class name.
    // Runs every Loaded (the root's first, then in the order in which reading ended).
    static void ReadRootComponent(TComponent& Root);

    // Gives every text property that Root's description stores to Translate, with its context
    // "<root class>.<component>.<property>" in lower case (the root's own: "<root
    // class>.<property>"), and stores the translations that come back.
    using TTranslate = std::function<std::optional<std::string>(const std::string& Context,
                                                                const std::string& Original)>;
    static void TranslateRootComponent(TComponent& Root, const TTranslate& Translate);

private:
    struct TFixup
    {
        std::string Target;
        std::function<void(TComponent*)> Assign;
    };
    explicit TReader(TComponent& Root) : FRoot(Root) {}
    TComponent& FRoot;
    std::vector<TFixup> FFixups;
    std::vector<TComponent*> FReadOrder;
    friend class TReaderImpl;
};
