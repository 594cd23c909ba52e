#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TReader;
namespace vxclasses {
struct PropValue;
}

// The common base of components and threads, so that either can fire an event.
class TObject
{
public:
    virtual ~TObject() = default;
};

// An event handler: a method bound to its object, called with the object that fires the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A component has an owner that destroys it, a name, a tag and a loading state.
class TComponent : public TObject
{
public:
    explicit TComponent(TComponent* AOwner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string Name;
    int64_t Tag = 0;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const { return FComponents.at(Index); }
    TComponent* FindComponent(const std::string& AName) const;

    bool Loading() const { return FLoading; }
    void BeginLoading() { FLoading = true; }
    // Called once the whole description that holds this component has been read.
    virtual void Loaded();

    // The form-description reader calls these for every stored property and nested object.
    // Unknown properties raise an error naming the property.
    virtual void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                             TReader& Reader);
    virtual void SetParentComponent(TComponent* Parent);

    // Observes every component's Loaded and destruction, for tests of their order.
    using TTrace = void (*)(const char* Event, const TComponent& Component);
    static void SetTrace(TTrace Trace);

private:
    void InsertComponent(TComponent* Component);
    void RemoveComponent(TComponent* Component);

    TComponent* FOwner;
    std::vector<TComponent*> FComponents;
    bool FLoading = false;
};
