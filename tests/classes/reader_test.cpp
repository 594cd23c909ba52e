/*
 * Tests TReader::ReadRootComponent on roots registered by class name, checking the order of Loaded
 * calls, how fields, references and events are bound by name, ownership and destruction order, the
 * error text for broken or missing descriptions, and TranslateRootComponent. TRecorder and
 * TTestRoot append to the shared Events list, and the tests compare its order. SetUp empties
 * Events and sets RequireDerivedFormResource before each test.
 */
#include "platform/classes/classregistry.h"
#include "platform/classes/published.h"
#include "platform/classes/reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by every recorder and root. Tests compare the whole sequence, so anything pushed by an
// earlier test would break them; SetUp clears it.
std::vector<std::string> Events;

// A component that records what the reader does to it.
class TRecorder : public TComponent
{
public:
    using TComponent::TComponent;
    // Pushes the name so the destruction-order test can see which components the root's destructor
    // frees, and in what order.
    ~TRecorder() override { Events.push_back("destroy " + Name); }

    // Set later through FixupReference, so it may point at a component that was read after this
    // one.
    TComponent* Buddy = nullptr;
    TComponent* ParentSeen = nullptr;
    std::string Caption;
    TNotifyEvent OnPing;

    // Calls the base first and then records, so Events shows when each component finished loading.
    void Loaded() override
    {
        TComponent::Loaded();
        Events.push_back("loaded " + Name);
    }
    void SetParentComponent(TComponent* Parent) override { ParentSeen = Parent; }
    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override
    {
        // A Buddy value names a component that may not exist yet, so the assignment is deferred.
        // The lambda captures this and runs once the name resolves. Any other property falls
        // through to TComponent::SetProperty.
        if (PropName == "Buddy")
            Reader.FixupReference(Value.Text, [this](TComponent* Target) { Buddy = Target; });
        else if (PropName == "Caption")
            Caption = Value.Text;
        else if (PropName == "OnPing")
            OnPing = Reader.MethodByName(Value.Text);
        else
            TComponent::SetProperty(PropName, Value, Reader);
    }
};
// Lets the reader create a TRecorder when a description names this class. A class that is not
// registered fails with "Class ... not found".
const vxclasses::ComponentClassRegistration<TRecorder> RegisterRecorder("TRecorder");

// The root used by most tests. first, second and grandchild are filled by name, and Pings records
// the sender of each call to RootPing.
class TTestRoot : public TComponent
{
public:
    using TComponent::TComponent;
    TRecorder* first = nullptr;
    TRecorder* second = nullptr;
    TRecorder* grandchild = nullptr;
    TNotifyEvent OnPing;
    std::vector<TObject*> Pings;

    // Published as a method, so an OnPing value in the description can name it and MethodByName
    // turns that name into a bound handler.
    void RootPing(TObject* Sender) { Pings.push_back(Sender); }
    void Loaded() override
    {
        TComponent::Loaded();
        Events.push_back("loaded " + Name);
    }
    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override
    {
        if (PropName == "OnPing")
            OnPing = Reader.MethodByName(Value.Text);
        else
            TComponent::SetProperty(PropName, Value, Reader);
    }
};
// grandchild is a root field even though its parent is firstchild. Fields are matched across the
// whole tree, while firstchild has no field and is reached with FindComponent.
const vxclasses::PublishedClassRegistration<TTestRoot>
    PublishTestRoot("TTestRoot",
                    {PUBLISHED_FIELD(TTestRoot, first), PUBLISHED_FIELD(TTestRoot, second),
                     PUBLISHED_FIELD(TTestRoot, grandchild)},
                    {PUBLISHED_METHOD(TTestRoot, RootPing)});

// Roots whose descriptions are broken in one way each, and one without a description.
struct TBadClassRoot : TComponent
{
    using TComponent::TComponent;
};
struct TBadRefRoot : TComponent
{
    using TComponent::TComponent;
};
struct TBadPropRoot : TComponent
{
    using TComponent::TComponent;
};
struct TNoDescription : TComponent
{
    using TComponent::TComponent;
};
// Registered with no fields. Each failure comes from the root's own description, and
// TNoDescription has none, which produces the EResNotFound message.
const vxclasses::PublishedClassRegistration<TBadClassRoot> PublishBadClass("TBadClassRoot", {});
const vxclasses::PublishedClassRegistration<TBadRefRoot> PublishBadRef("TBadRefRoot", {});
const vxclasses::PublishedClassRegistration<TBadPropRoot> PublishBadProp("TBadPropRoot", {});
const vxclasses::PublishedClassRegistration<TNoDescription> PublishNoDescription("TNoDescription",
                                                                                 {});

class ReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Events.clear();
        // Turned on in every test, so a root without a description raises EResNotFound with the
        // message that names this variable.
        RequireDerivedFormResource = true;
    }
};

// Reading nests grandchild inside firstchild, then reads first and second. The root is loaded
// first even though it finishes last; then grandchild, whose reading ends before its parent's,
// then firstchild, first and second.
TEST_F(ReaderTest, LoadedRunsForTheRootFirstThenInTheOrderReadingEnded)
{
    TTestRoot Root(nullptr);
    TReader::ReadRootComponent(Root);
    EXPECT_EQ(Events,
              (std::vector<std::string>{"loaded testroot", "loaded grandchild", "loaded firstchild",
                                        "loaded first", "loaded second"}));
    // Loading() is false again after reading, for the root and for its children.
    EXPECT_FALSE(Root.Loading());
    EXPECT_FALSE(Root.first->Loading());
}

TEST_F(ReaderTest, FieldsReferencesAndEventsAreBoundByName)
{
    TTestRoot Root(nullptr);
    TReader::ReadRootComponent(Root);
    EXPECT_EQ(Root.Name, "testroot");
    EXPECT_EQ(Root.Tag, 7);
    ASSERT_NE(Root.first, nullptr);
    ASSERT_NE(Root.second, nullptr);
    EXPECT_EQ(Root.first->Name, "first");
    EXPECT_EQ(Root.grandchild->Name, "grandchild");
    EXPECT_EQ(Root.first->Buddy, Root.second); // a reference to a component read later
    EXPECT_EQ(Root.second->Buddy, &Root);
    EXPECT_EQ(Root.first->ParentSeen, &Root);
    // The parent is firstchild, while the owner is still the root, as the next test shows.
    EXPECT_EQ(Root.grandchild->ParentSeen, Root.FindComponent("firstchild"));
    // The most negative 64-bit value is read back exactly.
    EXPECT_EQ(Root.FindComponent("firstchild")->Tag, INT64_MIN);
    // Non-ASCII UTF-8 text and an apostrophe come through unchanged.
    EXPECT_EQ(Root.second->Caption, "caf\xC3\xA9 \xE4\xBD\xA0's");

    // Both handlers were bound to the root's RootPing, so each call appends its sender to the same
    // Pings list.
    Root.OnPing(&Root);
    Root.second->OnPing(Root.second);
    EXPECT_EQ(Root.Pings, (std::vector<TObject*>{&Root, Root.second}));
}

TEST_F(ReaderTest, EveryComponentIsOwnedByTheRootAndDestroyedNewestFirst)
{
    {
        TTestRoot Root(nullptr);
        TReader::ReadRootComponent(Root);
        // Four components: first, second, firstchild and grandchild, all owned by the root even
        // though grandchild sits under firstchild.
        EXPECT_EQ(Root.ComponentCount(), 4);
        // Cleared so that only the destroy events from Root's destructor at the end of this scope
        // are compared.
        Events.clear();
    }
    EXPECT_EQ(Events, (std::vector<std::string>{"destroy second", "destroy grandchild",
                                                "destroy firstchild", "destroy first"}));
}

TEST_F(ReaderTest, AClassWithoutADescriptionFailsWithTheLibraryMessage)
{
    TNoDescription Root(nullptr);
    try {
        TReader::ReadRootComponent(Root);
        FAIL() << "no error";
    } catch (const EResNotFound& E) {
        // The text is compared in full, so any change to the library message fails here.
        EXPECT_STREQ(E.what(),
                     "Form resource TNoDescription not found. For resourceless forms CreateNew "
                     "constructor must be used. See the global variable "
                     "RequireDerivedFormResource.");
    }
}

TEST_F(ReaderTest, BrokenDescriptionsFailWithAClearError)
{
    struct TCase
    {
        std::function<void()> Read;
        std::string Message;
    };
    const std::vector<TCase> Cases = {
        {[] {
             TBadClassRoot Root(nullptr);
             // Each root is built inside its lambda, so it is destroyed while the exception
             // unwinds.
             TReader::ReadRootComponent(Root);
         },
         "Class \"TUnknownThing\" not found"},
        {[] {
             TBadRefRoot Root(nullptr);
             TReader::ReadRootComponent(Root);
         },
         "Unresolved reference to \"nobody\" in TBadRefRoot"},
        {[] {
             TBadPropRoot Root(nullptr);
             TReader::ReadRootComponent(Root);
         },
         "Error reading thing.Colour: Unknown property: \"Colour\""},
    };
    for (const TCase& Case : Cases) {
        try {
            Case.Read();
            // ADD_FAILURE rather than FAIL, so a case that does not throw still lets the remaining
            // cases run.
            ADD_FAILURE() << "no error for: " << Case.Message;
        } catch (const Exception& E) {
            // Caught as the base Exception and compared through Message(), because the cases raise
            // different kinds of error.
            EXPECT_EQ(E.Message(), Case.Message);
        }
    }
}

} // namespace

namespace {

TEST_F(ReaderTest, TranslationReachesEveryStoredTextWithItsContext)
{
    TTestRoot Root(nullptr);
    TReader::ReadRootComponent(Root);
    std::vector<std::string> Asked;
    // The callback is asked once for each stored text, with a context made of the lowercased root
    // class, the component name and the property name. Here only second's Caption is offered, as
    // "ttestroot.second.caption". Returning nullopt keeps the text, and returning a string
    // replaces it.
    TReader::TranslateRootComponent(
        Root,
        [&Asked](const std::string& Context,
                 const std::string& Original) -> std::optional<std::string> {
            Asked.push_back(Context + "=" + Original);
            if (Context == "ttestroot.second.caption")
                return "translated";
            return std::nullopt;
        });
    EXPECT_EQ(Asked,
              (std::vector<std::string>{"ttestroot.second.caption=caf\xC3\xA9 \xE4\xBD\xA0's"}));
    EXPECT_EQ(Root.second->Caption, "translated");
}

} // namespace
