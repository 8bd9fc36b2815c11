#pragma once
#include "core/cmcEvAns.h"
#include "core/cmcEvCode.h"
#include "core/cmcTask.h"

#include <any>
#include <cstdint>
#include <list>
#include <memory>
#include <string_view>
#include <vector>

// How a message reached its listeners.
enum cmcEvMode : uint8_t {
    EVM_Queued = 0,
    EVM_Immediate = 1,
    EVM_Query = 2,
};

// One message on the bus. Listeners read it only during their call.
struct cmcEvMsg {
    uint8_t code = 0;
    uint8_t mode = EVM_Immediate;
    void* object = nullptr;
    // Wide enough for a pointer: some senders pass a control here.
    intptr_t value = 0;
    // The bus's own copy of the sender's bytes (empty for none).
    std::vector<uint8_t> payload;

    int Length() const { return static_cast<int>(payload.size()); }
    const uint8_t* Data() const { return payload.empty() ? nullptr : payload.data(); }
    // The payload as text, up to its terminator or its end.
    std::string_view Text() const;
    // The object when a sender put a number there (a colour, a bank).
    intptr_t ObjectValue() const { return reinterpret_cast<intptr_t>(object); }
    template <typename T>
    T* ValueAs() const
    {
        return reinterpret_cast<T*>(value);
    }
};

// The value that carries a pointer.
inline intptr_t cmcEvValue(const void* p)
{
    return reinterpret_cast<intptr_t>(p);
}

// The object that carries a number.
inline void* cmcEvObject(intptr_t v)
{
    return reinterpret_cast<void*>(v);
}

// The program-wide event bus: windows and objects tell each other that
// something changed without knowing each other.
//
// A listener is a plain function with user data; the newest listener hears a
// message first. Send delivers at once (sends nest); Post queues a message that
// the drain, every 10 ms on the timer host while anything waits for it,
// delivers; a message posted during a drain waits for the next one. An idle bus
// has no timer running. Ask delivers a query whose listeners may answer;
// the answers come back as a chain of cmcEvAns.
//
// Listeners may listen, unlisten, send, post and ask from inside a delivery.
// Unlisten only marks the entry, so an owner may unregister from inside a
// delivery; marked entries are unlinked by a drain that no delivery encloses.
class cmcEvMan {
public:
    using Listener = void (*)(void* user, const cmcEvMsg& msg);

    cmcEvMan();
    ~cmcEvMan();
    cmcEvMan(const cmcEvMan&) = delete;
    cmcEvMan& operator=(const cmcEvMan&) = delete;

    void Listen(Listener fn, void* user);
    void Unlisten(Listener fn, void* user);

    void Send(uint8_t code, void* object, intptr_t value);
    void Post(uint8_t code, void* object, intptr_t value);
    // The text travels with its terminator, so an empty text is one zero byte.
    void SendText(uint8_t code, void* object, intptr_t value, std::string_view text);
    void PostText(uint8_t code, void* object, intptr_t value, std::string_view text);
    void PostData(uint8_t code, const void* bytes, int length);

    // Delivers a query and returns its first answer, or null when no listener
    // answered. Answers stay valid until the next query asked from the same
    // level: a query asked from inside a listener of another query has a level
    // of its own, so its answers never mix with the outer ones.
    const cmcEvAns* Ask(uint8_t code, void* object, intptr_t value);
    // Answers the query being delivered; outside a query they are ignored.
    void Answer(intptr_t value, void* object);
    void AnswerData(const void* bytes, int length);
    void AnswerItem(std::any item);

    static constexpr int kDrainMs = 10;

    // The drain (the 10 ms task calls it).
    void OnTick();
    // The drain's timer runs (messages or removed listeners wait for it).
    bool DrainArmed() const { return task_->Interval() >= 0; }

    int QueuedCount() const { return static_cast<int>(queue_.size()); }

private:
    struct ListenerEntry {
        Listener fn;
        void* user;
        bool removed = false;
    };
    struct QueueEntry {
        cmcEvMsg msg;
        bool delivered = false;
        bool fresh = true;
    };
    struct Level {
        explicit Level(Level* up) : parent(up) {}
        Level* parent;
        std::list<cmcEvAns> answers;
        // The level of the last query asked from inside this one.
        std::unique_ptr<Level> child;
    };

    void Deliver(const cmcEvMsg& msg);
    void Enqueue(cmcEvMsg msg);
    void ArmDrain();
    bool HasDrainWork() const;
    cmcEvAns* NewAnswer();
    static cmcEvMsg Make(uint8_t code, uint8_t mode, void* object, intptr_t value);
    static std::vector<uint8_t> Copy(const void* bytes, int length);
    static std::vector<uint8_t> CopyText(std::string_view text);

    std::list<QueueEntry> queue_;
    std::list<ListenerEntry> listeners_;
    Level root_{nullptr};
    Level* current_ = &root_;
    int depth_ = 0;
    bool draining_ = false;
    cmcTaskPtr task_;
};
