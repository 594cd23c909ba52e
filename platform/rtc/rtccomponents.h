/*
 * Declares four TComponent subclasses whose fields are filled only by their SetProperty overrides
 * while a description is read: the server keeps its port as text, the provider and the script
 * engine keep links to other components, and the function group keeps nothing of its own.
 */
#pragma once

#include "platform/classes/component.h"

#include <string>

// Network components that are created and linked from a description but never started:
// they open no socket and start no thread.

class TRtcHttpServer : public TComponent
{
public:
    using TComponent::TComponent;
    // Stored as given; nothing here parses or checks it as a number.
    std::string ServerPort;
    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override;
};

class TRtcDataProvider : public TComponent
{
public:
    using TComponent::TComponent;
    TRtcHttpServer* Server = nullptr;
    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override;
};

class TRtcFunctionGroup : public TComponent
{
public:
    using TComponent::TComponent;
    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override;
};

class TRtcScriptEngine : public TComponent
{
public:
    using TComponent::TComponent;
    TRtcFunctionGroup* FunctionGroup = nullptr;
    std::string ScriptOpen;
    std::string ScriptClose;
    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override;
};
