/*
 * Tests drive the cmcEvMan event bus on a manual timer host with a virtual clock. Send and
 * SendText deliver at once, newest listener first. Post and its Text and Data forms queue a copied
 * message for a drain that runs 10 ms after the first waiting post. Ask runs a query whose
 * listeners reply through Answer into a linked list of cmcEvAns. Each Probe writes name:code into
 * a shared log, marking queued deliveries with q and queries with ?, so a test can assert the
 * exact order of delivery.
 */
#include "core/cmcEvMan.h"
#include "testsupport/ManualTimerHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using testsupport::ManualTimerHost;
using testsupport::VirtualClock;

namespace {

using Log = std::vector<std::string>;

// A listener that writes "name:code" (and the mode for posts and queries) to a
// shared log, then runs its action.
struct Probe {
    std::string name;
    Log* log;
    std::function<void(const cmcEvMsg&)> action;

    // Static trampoline with the bus callback shape: user is the Probe given to Listen. Immediate
    // deliveries log the bare code, queued ones add q, and any other mode adds ?.
    static void Hear(void* user, const cmcEvMsg& m)
    {
        auto* p = static_cast<Probe*>(user);
        std::string entry = p->name + ":" + std::to_string(m.code);
        if (m.mode != EVM_Immediate) {
            entry += m.mode == EVM_Queued ? "q" : "?";
        }
        p->log->push_back(entry);
        if (p->action) {
            p->action(m);
        }
    }
};

class EvManTest : public ::testing::Test {
protected:
    // Registers a new heap-held probe with the bus; the returned reference stays valid when later
    // Adds grow the vector, since only the unique_ptr moves.
    Probe& Add(const std::string& name, std::function<void(const cmcEvMsg&)> action = nullptr)
    {
        probes.push_back(std::make_unique<Probe>(Probe{name, &log, std::move(action)}));
        bus->Listen(Probe::Hear, probes.back().get());
        return *probes.back();
    }
    void Drop(Probe& p) { bus->Unlisten(Probe::Hear, &p); }
    // Hands back everything logged so far and leaves the log empty for the next step.
    Log Take() { return std::exchange(log, {}); }

    VirtualClock clock;
    ManualTimerHost host{clock};
    Log log;
    std::vector<std::unique_ptr<Probe>> probes;
    // Held through a unique_ptr so a test can destroy the bus on its own and then check the host's
    // timers.
    std::unique_ptr<cmcEvMan> bus = std::make_unique<cmcEvMan>();
};

}  // namespace

TEST_F(EvManTest, SendReachesNewestListenerFirstAndOncePerPair)
{
    Probe& a = Add("A");
    Add("B");
    bus->Listen(Probe::Hear, &a);   // again: A moves to the front, still heard once
    bus->Listen(nullptr, nullptr);  // ignored
    bus->Send(EV_RedrawAll, nullptr, 0);
    EXPECT_EQ(Take(), (Log{"A:13", "B:13"}));

    Drop(a);
    bus->Send(EV_RedrawAll, nullptr, 0);
    EXPECT_EQ(Take(), (Log{"B:13"}));
}

TEST_F(EvManTest, MessagesCarryObjectPointerValueAndCopiedPayload)
{
    int grid = 0;
    cmcEvMsg seen;
    Add("A", [&](const cmcEvMsg& m) { seen = m; });

    bus->Send(EV_OwnerClosed, &clock, cmcEvValue(&grid));
    EXPECT_EQ(seen.object, &clock);
    EXPECT_EQ(seen.ValueAs<int>(), &grid);  // a 64-bit pointer survives the value
    EXPECT_EQ(seen.Length(), 0);
    EXPECT_EQ(seen.Data(), nullptr);

    // SendText with an empty string still copies its terminating zero, so the payload length is 1
    // and Text() reads back empty; cmcEvObject puts a plain number in the object slot.
    bus->SendText(EV_StatusText, cmcEvObject(0x8000000F), 5, "");
    EXPECT_EQ(seen.ObjectValue(), 0x8000000F);
    ASSERT_EQ(seen.Length(), 1);
    EXPECT_EQ(seen.Data()[0], 0);
    EXPECT_EQ(seen.Text(), "");

    std::string label = "Bank A";
    // PostText and PostData copy their payloads when posted: the later changes to label and cell
    // do not reach the queued messages, so the drain still delivers 106.
    bus->PostText(EV_BankLabel, nullptr, 3, label);
    int cell[3] = {2, 106, 7};
    bus->PostData(EV_CellChanged, cell, sizeof cell);
    label = "changed";
    cell[1] = 0;
    host.Advance(10);
    EXPECT_EQ(seen.code, EV_CellChanged);
    ASSERT_EQ(seen.Length(), 12);
    int copied[3];
    std::memcpy(copied, seen.Data(), sizeof copied);
    EXPECT_EQ(copied[1], 106);
    EXPECT_EQ(Take(), (Log{"A:1", "A:4", "A:33q", "A:19q"}));
}

TEST_F(EvManTest, PostsWaitForTheTenMillisecondDrainInOrder)
{
    Add("A");
    bus->Post(EV_RefreshMenu, nullptr, 0);
    bus->Post(EV_RefreshToolBar, nullptr, 0);
    // Nine ms leave both posts waiting; only the tenth ms runs the drain, which delivers them in
    // posting order.
    host.Advance(9);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(bus->QueuedCount(), 2);
    host.Advance(1);
    EXPECT_EQ(Take(), (Log{"A:9q", "A:20q"}));
    EXPECT_EQ(bus->QueuedCount(), 0);
    // With the queue empty, no further drain runs.
    host.Advance(50);
    EXPECT_TRUE(log.empty());
}

TEST_F(EvManTest, TheDrainRunsOnlyWhileSomethingWaitsForIt)
{
    Probe& a = Add("A");
    EXPECT_FALSE(bus->DrainArmed());
    EXPECT_EQ(host.EnabledTimers(), 0) << "an idle bus wakes nobody";
    // Posts every 4 ms do not put the first drain off.
    bus->Post(EV_RefreshMenu, nullptr, 0);
    EXPECT_TRUE(bus->DrainArmed());
    // The 10 ms count from the first post, not the last: the drain at ms 10 delivers all three,
    // including the one posted at ms 8.
    host.Advance(4);
    bus->Post(EV_RefreshToolBar, nullptr, 0);
    host.Advance(4);
    bus->Post(EV_RedrawAll, nullptr, 0);
    host.Advance(2);
    EXPECT_EQ(Take(), (Log{"A:9q", "A:20q", "A:13q"}));
    EXPECT_FALSE(bus->DrainArmed());
    EXPECT_EQ(host.EnabledTimers(), 0);
    // A listener that goes is unlinked by a drain, which then stops too.
    Drop(a);
    // Unlisten alone arms the drain, which removes the entry on its run rather than at once.
    EXPECT_TRUE(bus->DrainArmed());
    host.Advance(10);
    EXPECT_FALSE(bus->DrainArmed());
    // With no listener left, the post reaches nobody.
    bus->Post(EV_RefreshMenu, nullptr, 0);
    host.Advance(10);
    EXPECT_TRUE(Take().empty());
}

TEST_F(EvManTest, PostFromADrainWaitsForTheNextTickAndFromASendForTheNextDrain)
{
    // One bank per tick, as the bank re-labelling does it.
    Add("A", [&](const cmcEvMsg& m) {
        if (m.code == EV_BankLabelsFrom && m.value < 3) {
            bus->Post(EV_BankLabelsFrom, nullptr, m.value + 1);
        }
        if (m.code == EV_RedrawAll) {
            bus->Post(EV_RefreshMenu, nullptr, 0);
        }
    });
    bus->Post(EV_BankLabelsFrom, nullptr, 1);
    // Values 1, 2 and 3 each post the next one. Because a post made inside a drain waits for the
    // following drain, each 10 ms step delivers exactly one, and the chain stops after 3.
    host.Advance(10);
    EXPECT_EQ(Take(), (Log{"A:34q"}));
    host.Advance(10);
    EXPECT_EQ(Take(), (Log{"A:34q"}));
    host.Advance(10);
    EXPECT_EQ(Take(), (Log{"A:34q"}));
    host.Advance(10);
    EXPECT_TRUE(Take().empty());

    // The refresh posted from inside this send is not delivered during the send; it waits for the
    // next drain.
    bus->Send(EV_RedrawAll, nullptr, 0);
    EXPECT_EQ(Take(), (Log{"A:13"}));
    host.Advance(10);
    EXPECT_EQ(Take(), (Log{"A:9q"}));
}

TEST_F(EvManTest, SendsNestInsideADelivery)
{
    Add("B");
    Add("A", [&](const cmcEvMsg& m) {
        if (m.code == EV_RefreshCommands) {
            bus->Send(EV_RefreshMenu, nullptr, 0);
            bus->Send(EV_RefreshToolBar, nullptr, 0);
        }
    });
    bus->Send(EV_RefreshCommands, nullptr, 0);
    // Sends nest depth-first. A, the newest listener, handles the outer send. Each of its two
    // inner sends then runs through both A and B before the outer walk reaches B.
    EXPECT_EQ(Take(), (Log{"A:2", "A:9", "B:9", "A:20", "B:20", "B:2"}));
}

TEST_F(EvManTest, ListenerRemovingItselfOrAnotherDuringDelivery)
{
    Probe& c = Add("C");
    Add("B", [&](const cmcEvMsg&) { Drop(*probes[1]); });  // B removes itself
    Add("A", [&](const cmcEvMsg& m) {
        if (m.code == EV_ShowAbout) {
            Drop(*probes[0]);  // A removes C, later in this very walk
        }
    });

    bus->Send(EV_ShowAbout, nullptr, 0);
    // A drops C before the walk reaches C, so C is skipped; B logs before its action removes it,
    // so it still hears this send.
    EXPECT_EQ(Take(), (Log{"A:3", "B:3"}));

    // The rest of a drain does not reach a listener that left during it.
    Add("D", [&](const cmcEvMsg&) { Drop(*probes[3]); });
    bus->Post(EV_RedrawAll, nullptr, 0);
    bus->Post(EV_RedrawAll, nullptr, 0);
    host.Advance(10);
    EXPECT_EQ(Take(), (Log{"D:13q", "A:13q", "A:13q"}));

    // A listener may come back after leaving.
    bus->Listen(Probe::Hear, &c);
    bus->Send(EV_ShowAbout, nullptr, 0);
    EXPECT_EQ(Take(), (Log{"C:3", "A:3"}));
}

TEST_F(EvManTest, DrainInsideADeliveryLeavesTheWalkIntact)
{
    // A modal loop inside a listener can run the drain; the entries the outer
    // walk stands on must survive it (the sanitizer build watches this).
    Add("B");
    Add("A", [&](const cmcEvMsg& m) {
        if (m.code == EV_CommitEdits) {
            Drop(*probes[1]);
            Drop(*probes[0]);
            bus->Post(EV_RedrawAll, nullptr, 0);
            // The drain runs while the outer Send is still inside A's delivery. The queued redraw
            // reaches nobody, since both listeners have left, and the outer walk then skips B.
            host.Advance(10);
        }
    });
    bus->Send(EV_CommitEdits, nullptr, 0);
    EXPECT_EQ(Take(), (Log{"A:21"}));
    // After a further drain unlinks the dropped entries, a send finds no listener at all.
    host.Advance(10);
    bus->Send(EV_CommitEdits, nullptr, 0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(EvManTest, AskCollectsAnswersInOrder)
{
    // With no listeners, Ask gives null rather than an empty list.
    EXPECT_EQ(bus->Ask(EV_AskBank, nullptr, 0), nullptr);

    Add("silent");
    Add("B", [&](const cmcEvMsg& m) {
        if (m.mode == EVM_Query) {
            const uint8_t block[] = {1, 2, 3};
            bus->AnswerData(block, 3);
        }
    });
    Add("A", [&](const cmcEvMsg& m) {
        if (m.mode == EVM_Query) {
            bus->Answer(4, &clock);
        }
    });
    // Each Ask walks every listener again, so the log holds two full rounds; the silent probe is
    // asked but adds no answer.
    EXPECT_NE(bus->Ask(EV_AskBank, nullptr, 0), nullptr);
    const cmcEvAns* first = bus->Ask(EV_AskBank, nullptr, 0);
    ASSERT_NE(first, nullptr);
    // Answers are listed in reply order: A, the newest, answers first, so its value 4 and object
    // head the list and B's block follows.
    EXPECT_EQ(first->value, 4);
    EXPECT_EQ(first->object, &clock);
    EXPECT_EQ(first->Prev(), nullptr);
    const cmcEvAns* second = first->Next();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Prev(), first);
    EXPECT_EQ(second->Next(), nullptr);
    EXPECT_EQ(second->data, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Take(), (Log{"A:28?", "B:28?", "silent:28?", "A:28?", "B:28?", "silent:28?"}));
}

TEST_F(EvManTest, AnswerOutsideAQueryIsIgnored)
{
    // Answer and AnswerData with no query in progress are expected to be ignored without failing.
    bus->Answer(1, nullptr);
    bus->AnswerData("x", 1);
    Add("A", [&](const cmcEvMsg& m) {
        if (m.mode != EVM_Query) {
            bus->Answer(2, nullptr);  // heard through a send: no query to answer
        }
    });
    bus->Send(EV_RefreshMenu, nullptr, 0);
    // The answer A gave during the send is not kept, and during this query A gives none, so the
    // result is null.
    EXPECT_EQ(bus->Ask(EV_AskBank, nullptr, 0), nullptr);
}

TEST_F(EvManTest, NestedQueriesKeepTheirAnswersApart)
{
    const cmcEvAns* inner = nullptr;
    std::vector<intptr_t> innerValues;
    Add("inner", [&](const cmcEvMsg& m) {
        if (m.code == EV_AskPopupCell) {
            bus->Answer(10, nullptr);
            bus->Answer(20, nullptr);
        }
    });
    Add("outer", [&](const cmcEvMsg& m) {
        if (m.code == EV_AskBank) {
            bus->Answer(1, nullptr);
            // A query asked inside another query collects its own list; the outer answers 1 and 2,
            // given before and after it, stay together in the outer list.
            inner = bus->Ask(EV_AskPopupCell, nullptr, 0);
            for (auto* a = inner; a != nullptr; a = a->Next()) {
                innerValues.push_back(a->value);
            }
            bus->Answer(2, nullptr);
        }
    });
    const cmcEvAns* outer = bus->Ask(EV_AskBank, nullptr, 0);
    std::vector<intptr_t> outerValues;
    for (auto* a = outer; a != nullptr; a = a->Next()) {
        outerValues.push_back(a->value);
    }
    EXPECT_EQ(outerValues, (std::vector<intptr_t>{1, 2}));
    EXPECT_EQ(innerValues, (std::vector<intptr_t>{10, 20}));
    // The inner answers live until the next query from the outer level.
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Next()->value, 20);
}

TEST_F(EvManTest, TypedAnswersAreRealCopies)
{
    Add("A", [&](const cmcEvMsg& m) {
        if (m.mode == EVM_Query) {
            std::string owned = "caption";
            // AnswerItem stores its own copy of the string, so changing owned afterwards does not
            // reach the answer.
            bus->AnswerItem(owned);
            owned = "gone";
        }
    });
    const cmcEvAns* a = bus->Ask(EV_AskPopupCell, nullptr, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->Item<std::string>(), nullptr);
    EXPECT_EQ(*a->Item<std::string>(), "caption");
    // Item<T> gives null when T is not the stored type.
    EXPECT_EQ(a->Item<int>(), nullptr);
}

TEST_F(EvManTest, DestroyingTheBusDropsQueuedMessagesAndItsTimer)
{
    // The bus already holds one timer on the host even while idle, so destroying the bus is
    // expected to leave one timer fewer.
    const int timersBefore = host.LiveTimers() - 1;
    Add("A");
    bus->Post(EV_RedrawAll, nullptr, 0);
    bus.reset();
    EXPECT_EQ(host.LiveTimers(), timersBefore);
    // The queued post goes with the bus, so no listener hears it later.
    host.Advance(50);
    EXPECT_TRUE(log.empty());
}
