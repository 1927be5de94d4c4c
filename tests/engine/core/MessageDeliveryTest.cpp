/*
 * Follows messages from sender to component, both sent at once and posted for the next frame.
 * Sending through the engine looks the object up by name, while sending through an object goes
 * straight to its components. A component says whether it took the message, and one that nobody
 * takes is logged. Destruction asked for by a handler waits until the message is done.
 */
#include "EngineFixture.h"
#include "RecordingComponent.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"

namespace {

// Destroys its own object when told, and records what it was sent.
class SelfDestroying : public Component {
public:
    explicit SelfDestroying(std::vector<std::string>& journal) : _journal(journal) {}

protected:
    bool OnMessage(std::string_view method, std::optional<std::string_view> argument) override {
        if (method == "Fail") throw std::runtime_error("message failed");
        // Returning false tells the sender that this component did not take the message.
        if (method != "Go") return false;
        // Taken before the destruction is requested, so that it can show whether the object is
        // still there afterwards.
        Ref<SceneObject> self(Object());
        SceneObject::Destroy(Object());
        // Still alive until the message ends, but no longer found by name.
        _journal.push_back(std::string(self ? "alive" : "gone") +
                           (SceneObject::Find("r") ? ", found" : ", not found"));
        _journal.push_back(std::string(argument.value_or("")));
        return true;
    }

private:
    std::vector<std::string>& _journal;
};

}  // namespace

TEST_F(EngineFixture, SynchronousMessageReachesComponentsByName) {
    SceneObject::Create("r").AddComponent<RecordingComponent>(journal, "r");
    TakeJournal();
    engine.SendMessage("r", "Record", "hello");
    // A missing argument arrives as such and is recorded differently from text.
    engine.SendMessage("r", "Record", std::nullopt);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"r.Record:hello", "r.Record:<null>"}));
}

TEST_F(EngineFixture, PostedMessagesArriveAtNextFrameInOrder) {
    SceneObject::Create("r").AddComponent<RecordingComponent>(journal, "r");
    engine.Step();
    TakeJournal();
    engine.PostMessage("r", "Record", "1");
    // The static call reaches the current engine and shares one queue with the member call above,
    // so "2" follows "1"; both arrive before the frame's Update.
    Engine::Post("r", "Record", "2");
    EXPECT_TRUE(journal.empty());
    engine.Step();
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"r.Record:1", "r.Record:2", "r.Update"}));
}

TEST_F(EngineFixture, DestructionDuringMessageHappensAfterIt) {
    SceneObject::Create("r").AddComponent<SelfDestroying>(journal);
    engine.PostMessage("r", "Go", "payload");
    // The name is looked up on delivery, not on posting: by then the first message has destroyed
    // the object, and the miss is logged.
    engine.PostMessage("r", "Go", "never delivered");
    LogCapture log;
    engine.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"alive, not found", "payload"}));
    EXPECT_EQ(SceneObject::Find("r"), nullptr);
    EXPECT_TRUE(log.Contains("SendMessage: object r not found"));
}

TEST_F(EngineFixture, DestructionDuringAMessageSentToTheObjectHappensAfterIt) {
    SceneObject& object = SceneObject::Create("r");
    object.AddComponent<SelfDestroying>(journal);
    Ref<SceneObject> ref(object);
    object.SendMessage("Go", "direct");
    EXPECT_EQ(journal, (std::vector<std::string>{"alive, not found", "direct"}));
    // No step was needed: the destruction is carried out before the send returns.
    EXPECT_FALSE(ref);
}

TEST_F(EngineFixture, FailingMessageIsLoggedAndNextIsDelivered) {
    SceneObject& object = SceneObject::Create("r");
    object.AddComponent<SelfDestroying>(journal);
    object.AddComponent<RecordingComponent>(journal, "rec");
    TakeJournal();
    LogCapture log;
    // The exception must stay with this message, as the next one in the queue is due in the same
    // step.
    engine.PostMessage("r", "Fail", std::nullopt);
    engine.PostMessage("r", "Record", "after");
    engine.Step();
    EXPECT_TRUE(log.Contains("message failed"));
    const auto lines = TakeJournal();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "rec.Record:after"), lines.end());
}

TEST_F(EngineFixture, MessageWithoutReceiverIsReported) {
    // The object exists but has no component to take the message, which is reported differently
    // from an object that is not found.
    SceneObject::Create("r");
    LogCapture log;
    engine.SendMessage("r", "Nobody");
    EXPECT_TRUE(log.Contains("SendMessage Nobody has no receiver!"));
}
