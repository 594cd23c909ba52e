/*
 * Keeps each component in its owner's list so that the owner deletes it, and reports Loaded and
 * destruction to an optional process-wide trace. Construction with an owner appends the component
 * to that owner's list. Destruction first deletes the owned components, newest first, and then
 * removes the component from its own owner.
 */
#include "platform/classes/component.h"

#include "platform/classes/reader.h"

#include <algorithm>

namespace {
TComponent::TTrace CurrentTrace = nullptr;
}

void TComponent::SetTrace(TTrace Trace)
{
    CurrentTrace = Trace;
}

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner)
{
    if (FOwner)
        FOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    if (CurrentTrace)
        CurrentTrace("destroy", *this);
    // Newest first, so that a component never outlives one created after it.
    while (!FComponents.empty())
        delete FComponents.back();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::Loaded()
{
    FLoading = false;
    if (CurrentTrace)
        CurrentTrace("loaded", *this);
}

TComponent* TComponent::FindComponent(const std::string& AName) const
{
    // An empty name never matches, so unnamed components cannot be found. Otherwise the first
    // match in insertion order wins.
    for (TComponent* Component : FComponents)
        if (!AName.empty() && Component->Name == AName)
            return Component;
    return nullptr;
}

void TComponent::SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                             TReader& Reader)
{
    // Only Tag with an integer value is handled here. Anything else, including Tag with a
    // non-integer value, goes to UnknownProperty, which throws.
    if (PropName == "Tag" && Value.Kind == vxclasses::PropValue::vaInt)
        Tag = Value.Integer;
    else
        Reader.UnknownProperty(*this, PropName);
}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::InsertComponent(TComponent* Component)
{
    FComponents.push_back(Component);
}

void TComponent::RemoveComponent(TComponent* Component)
{
    // Erase-remove drops every occurrence of the component, not just the first.
    FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), Component),
                      FComponents.end());
}
