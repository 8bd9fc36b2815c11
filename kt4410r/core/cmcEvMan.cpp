#include "core/cmcEvMan.h"

#include <algorithm>

std::string_view cmcEvMsg::Text() const
{
    const auto* bytes = reinterpret_cast<const char*>(payload.data());
    const auto end = static_cast<size_t>(std::find(payload.begin(), payload.end(), 0) - payload.begin());
    return std::string_view(bytes, end);
}

cmcEvMan::cmcEvMan() : task_(new cmcTask)
{
    task_->SetCallback([](void* self, cmcTask*) { static_cast<cmcEvMan*>(self)->OnTick(); }, this);
}

void cmcEvMan::ArmDrain()
{
    // Once armed the period runs on: posting again must not put the drain off.
    if (task_->Interval() < 0) {
        task_->SetInterval(kDrainMs);
    }
}

bool cmcEvMan::HasDrainWork() const
{
    return !queue_.empty() ||
           std::any_of(listeners_.begin(), listeners_.end(), [](const ListenerEntry& e) { return e.removed; });
}

cmcEvMan::~cmcEvMan()
{
    // The task goes first so that no drain runs on a half-destroyed bus; the
    // queue, listeners and answers go with their members.
    task_.reset();
}

void cmcEvMan::Listen(Listener fn, void* user)
{
    // Addresses this low are never code: a bad function is ignored.
    if (reinterpret_cast<uintptr_t>(fn) < 0x10000) {
        return;
    }
    Unlisten(fn, user);
    listeners_.push_front(ListenerEntry{fn, user});
}

void cmcEvMan::Unlisten(Listener fn, void* user)
{
    for (auto& e : listeners_) {
        if (e.fn == fn && e.user == user) {
            e.removed = true;
            ArmDrain();
        }
    }
}

cmcEvMsg cmcEvMan::Make(uint8_t code, uint8_t mode, void* object, intptr_t value)
{
    cmcEvMsg msg;
    msg.code = code;
    msg.mode = mode;
    msg.object = object;
    msg.value = value;
    return msg;
}

std::vector<uint8_t> cmcEvMan::Copy(const void* bytes, int length)
{
    if (bytes == nullptr || length <= 0) {
        return {};
    }
    const auto* p = static_cast<const uint8_t*>(bytes);
    return std::vector<uint8_t>(p, p + length);
}

std::vector<uint8_t> cmcEvMan::CopyText(std::string_view text)
{
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

void cmcEvMan::Deliver(const cmcEvMsg& msg)
{
    // List nodes stay put while depth_ is above zero: a listener added during
    // the walk goes in front of it, a removed one is only marked.
    ++depth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    for (auto& e : listeners_) {
        if (!e.removed) {
            e.fn(e.user, msg);
        }
    }
}

void cmcEvMan::Send(uint8_t code, void* object, intptr_t value)
{
    Deliver(Make(code, EVM_Immediate, object, value));
}

void cmcEvMan::SendText(uint8_t code, void* object, intptr_t value, std::string_view text)
{
    auto msg = Make(code, EVM_Immediate, object, value);
    msg.payload = CopyText(text);
    Deliver(msg);
}

void cmcEvMan::Enqueue(cmcEvMsg msg)
{
    queue_.push_back(QueueEntry{std::move(msg)});
    ArmDrain();
}

void cmcEvMan::Post(uint8_t code, void* object, intptr_t value)
{
    Enqueue(Make(code, EVM_Queued, object, value));
}

void cmcEvMan::PostText(uint8_t code, void* object, intptr_t value, std::string_view text)
{
    auto msg = Make(code, EVM_Queued, object, value);
    msg.payload = CopyText(text);
    Enqueue(std::move(msg));
}

void cmcEvMan::PostData(uint8_t code, const void* bytes, int length)
{
    auto msg = Make(code, EVM_Queued, nullptr, 0);
    msg.payload = Copy(bytes, length);
    Enqueue(std::move(msg));
}

void cmcEvMan::OnTick()
{
    // A drain never nests: the walk below must not see its list pruned.
    if (draining_) {
        return;
    }
    draining_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{draining_};

    for (auto& q : queue_) {
        q.fresh = false;
    }
    // Messages posted during the walk are appended fresh and wait for the next tick.
    for (auto& q : queue_) {
        if (!q.delivered && !q.fresh) {
            q.delivered = true;
            Deliver(q.msg);
        }
    }
    queue_.remove_if([](const QueueEntry& q) { return q.delivered; });
    // A drain inside a delivery (a modal loop in a listener) must not unlink
    // entries that the enclosing walk still stands on.
    if (depth_ == 0) {
        listeners_.remove_if([](const ListenerEntry& e) { return e.removed; });
    }
    if (!HasDrainWork()) {
        task_->SetInterval(-1);
    }
}

const cmcEvAns* cmcEvMan::Ask(uint8_t code, void* object, intptr_t value)
{
    Level* asking = current_;
    // Frees the answers of the previous query asked from this level, and of
    // every query asked from inside that one.
    asking->child = std::make_unique<Level>(asking);
    Level* level = asking->child.get();
    current_ = level;
    struct Leave {
        Level*& current;
        Level* back;
        ~Leave() { current = back; }
    } leave{current_, asking};
    Deliver(Make(code, EVM_Query, object, value));
    return level->answers.empty() ? nullptr : &level->answers.front();
}

cmcEvAns* cmcEvMan::NewAnswer()
{
    if (current_ == &root_) {
        return nullptr;
    }
    auto& answers = current_->answers;
    cmcEvAns* last = answers.empty() ? nullptr : &answers.back();
    cmcEvAns& added = answers.emplace_back();
    added.prev_ = last;
    if (last != nullptr) {
        last->next_ = &added;
    }
    return &added;
}

void cmcEvMan::Answer(intptr_t value, void* object)
{
    if (auto* a = NewAnswer()) {
        a->value = value;
        a->object = object;
    }
}

void cmcEvMan::AnswerData(const void* bytes, int length)
{
    if (auto* a = NewAnswer()) {
        a->data = Copy(bytes, length);
    }
}

void cmcEvMan::AnswerItem(std::any item)
{
    if (auto* a = NewAnswer()) {
        a->item = std::move(item);
    }
}
