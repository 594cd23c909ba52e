/*
 * Builds a root component and the components it owns from its stored form description, and can
 * later re-apply translated text properties. ReadRootComponent parses the description found under
 * the upper-cased class name and sets the root's properties. It then creates each child by class
 * name with the root as owner, binds published fields, sets properties and recurses. Finally it
 * resolves name references collected during reading and calls Loaded. TReaderImpl, a friend, walks
 * the reader's private state.
 */
#include "platform/classes/reader.h"

#include "platform/classes/classregistry.h"
#include "platform/classes/descriptionparser.h"
#include "platform/classes/formresource.h"
#include "platform/classes/published.h"

#include <algorithm>
#include <cctype>

// While false, a missing description leaves the root as it is.
bool RequireDerivedFormResource = false;

namespace {

std::string LowerCaseAscii(std::string S)
{
    std::transform(S.begin(), S.end(), S.begin(),
                   [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
    return S;
}

std::string UpperCaseAscii(std::string S)
{
    std::transform(S.begin(), S.end(), S.begin(),
                   [](unsigned char C) { return static_cast<char>(std::toupper(C)); });
    return S;
}

bool SameText(const std::string& A, const std::string& B)
{
    return UpperCaseAscii(A) == UpperCaseAscii(B);
}

// Only the root and its direct owned components are searched. ReadChildren makes every created
// component owned by the root, so nested objects are found too.
TComponent* FindByName(TComponent& Root, const std::string& Name)
{
    if (SameText(Root.Name, Name))
        return &Root;
    for (int I = 0; I < Root.ComponentCount(); ++I)
        if (SameText(Root.Components(I)->Name, Name))
            return Root.Components(I);
    return nullptr;
}

} // namespace

class TReaderImpl
{
public:
    static void SetProperties(TReader& Reader, TComponent& Component,
                              const vxclasses::ObjectNode& Node)
    {
        for (const auto& [PropName, Value] : Node.Properties)
            Component.SetProperty(PropName, Value, Reader);
    }

    static void BindField(TReader& Reader, TComponent& Component)
    {
        const vxclasses::PublishedClass* Class = vxclasses::PublishedClassOf(Reader.FRoot);
        if (!Class)
            return;
        for (const vxclasses::PublishedField& Field : Class->Fields)
            if (SameText(Field.Name, Component.Name)) {
                if (!Field.Bind(Reader.FRoot, &Component))
                    throw EReadError("Invalid type of field " + Class->ClassName + "." +
                                     Field.Name);
                return;
            }
    }

    static void ReadChildren(TReader& Reader, TComponent& Parent, const vxclasses::ObjectNode& Node)
    {
        for (const vxclasses::ObjectNode& ChildNode : Node.Children) {
            TComponent* Child =
                vxclasses::CreateComponentByClassName(ChildNode.ClassName, &Reader.FRoot);
            Child->Name = ChildNode.Name;
            Child->BeginLoading();
            BindField(Reader, *Child);
            Child->SetParentComponent(&Parent);
            SetProperties(Reader, *Child, ChildNode);
            ReadChildren(Reader, *Child, ChildNode);
            // A component is pushed after its own children, so parents come after children: object
            // A holding B gives B, then A.
            Reader.FReadOrder.push_back(Child);
        }
    }

    static void Translate(TReader& Reader, const vxclasses::ObjectNode& Node,
                          const std::string& Prefix, const TReader::TTranslate& Translate)
    {
        // If no component has this name, its properties are skipped, but its children are still
        // visited.
        TComponent* Component = FindByName(Reader.FRoot, Node.Name);
        for (const auto& [PropName, Value] : Node.Properties) {
            if (!Component || Value.Kind != vxclasses::PropValue::vaString)
                continue;
            if (std::optional<std::string> Text =
                    Translate(Prefix + LowerCaseAscii(PropName), Value.Text)) {
                vxclasses::PropValue Translated = Value;
                Translated.Text = *Text;
                Component->SetProperty(PropName, Translated, Reader);
            }
        }
        // Nested children also use the root class as prefix, not their parent's name, since every
        // component is owned by the root.
        const std::string ClassPrefix = LowerCaseAscii(vxclasses::ClassNameOf(Reader.FRoot)) + ".";
        for (const vxclasses::ObjectNode& Child : Node.Children)
            TReaderImpl::Translate(Reader, Child, ClassPrefix + LowerCaseAscii(Child.Name) + ".",
                                   Translate);
    }

    static void ResolveFixups(TReader& Reader)
    {
        // References are resolved in the order they were registered. The first unresolved one
        // throws, and earlier assignments stay in place.
        for (const TReader::TFixup& Fixup : Reader.FFixups) {
            TComponent* Target = FindByName(Reader.FRoot, Fixup.Target);
            if (!Target)
                throw EReadError("Unresolved reference to \"" + Fixup.Target + "\" in " +
                                 vxclasses::ClassNameOf(Reader.FRoot));
            Fixup.Assign(Target);
        }
    }
};

namespace {

vxclasses::ObjectNode ParseRootDescription(const std::string& ClassName)
{
    std::optional<std::string> Text = vxclasses::FindFormResource(UpperCaseAscii(ClassName));
    if (!Text) {
        if (RequireDerivedFormResource)
            throw EResNotFound(
                "Form resource " + ClassName +
                " not found. For resourceless forms CreateNew constructor must be used. See the "
                "global variable RequireDerivedFormResource.");
        // An empty ClassName tells callers there is nothing to read.
        return {};
    }
    vxclasses::ObjectNode Node = vxclasses::ParseDescription(*Text);
    // The description must be for this very class, ignoring case.
    if (!SameText(Node.ClassName, ClassName))
        throw EReadError("Form description of " + ClassName + " describes " + Node.ClassName);
    return Node;
}

} // namespace

void TReader::UnknownProperty(const TComponent& Component, const std::string& PropName)
{
    throw EReadError("Error reading " + Component.Name + "." + PropName + ": Unknown property: \"" +
                     PropName + "\"");
}

void TReader::FixupReference(const std::string& Target, std::function<void(TComponent*)> Assign)
{
    FFixups.push_back({Target, std::move(Assign)});
}

TNotifyEvent TReader::MethodByName(const std::string& MethodName)
{
    if (const vxclasses::PublishedClass* Class = vxclasses::PublishedClassOf(FRoot))
        for (const vxclasses::PublishedMethod& Method : Class->Methods)
            if (SameText(Method.Name, MethodName))
                return Method.Bind(FRoot);
    throw EReadError("Method \"" + MethodName + "\" not found in " + vxclasses::ClassNameOf(FRoot));
}

void TReader::ReadRootComponent(TComponent& Root)
{
    const vxclasses::ObjectNode Node = ParseRootDescription(vxclasses::ClassNameOf(Root));
    // With no resource and RequireDerivedFormResource unset, the root stays untouched and no
    // Loaded runs.
    if (Node.ClassName.empty())
        return;
    TReader Reader(Root);
    Root.BeginLoading();
    Root.Name = Node.Name;
    TReaderImpl::SetProperties(Reader, Root, Node);
    TReaderImpl::ReadChildren(Reader, Root, Node);
    // References are resolved only once every component exists, so they may name components that
    // appear later in the text.
    TReaderImpl::ResolveFixups(Reader);

    // If anything before this throws, no Loaded runs at all. Components created so far stay owned
    // by the root.
    Root.Loaded();
    for (TComponent* Component : Reader.FReadOrder)
        Component->Loaded();
}

void TReader::TranslateRootComponent(TComponent& Root, const TTranslate& Translate)
{
    // Without a resource the node is empty, so nothing is translated.
    const vxclasses::ObjectNode Node = ParseRootDescription(vxclasses::ClassNameOf(Root));
    TReader Reader(Root);
    TReaderImpl::Translate(Reader, Node, LowerCaseAscii(vxclasses::ClassNameOf(Root)) + ".",
                           Translate);
}
