/*
 * Checks how CzrCommand routes a request: the item's own handler goes first, then the targets in
 * the order they were added, and S_FALSE means that the request was not handled. TestCommand plays
 * both roles, with its On... handlers giving the item's own answer and its interface overrides
 * letting a target answer directly. What ends the search differs by request: a failing target
 * stops Execute but not GetState. The last test covers the command identities that travel with
 * these requests.
 */
#include "ComFakes.h"

#include "framework/CQXComObject.h"
#include "framework/CqxComPtr.h"
#include "framework/CzrCommand.h"
#include "framework/CzrCommandId.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace framework_test {
namespace {

constexpr CzrCommandId kCommand = {
    {0x7E71E78E, 0x8209, 0x4B82, {0x9A, 0x0C, 0x32, 0x25, 0x5E, 0x9F, 0xE4, 0x32}}, 3};

// A command part whose handlers answer what the test sets and record what they saw.
class TestCommand : public CzrCommand, private CountedObject {
public:
    QX_BEGIN_INTERFACE_MAP(TestCommand, IzrCommand)
    QX_INTERFACE_ENTRY_CHAIN(CzrCommand)
    QX_END_INTERFACE_MAP()

    HRESULT OnExecute(CzrCommandId command) override {
        // Recorded whatever the answer, so the size of this list tells how often the part was
        // asked.
        executed.push_back(command);
        return executeAnswer;
    }
    HRESULT OnQueryStatus(CommandStatusRecord*) override {
        ++statusQueries;
        return statusAnswer;
    }
    // As a routed target, the interface answers directly when told to.
    HRESULT STDMETHODCALLTYPE QueryStatus(CommandStatusRecord* status) noexcept override {
        // Answers as a target without going through CzrCommand. Otherwise the base calls
        // OnQueryStatus, so a query is counted once on either path.
        if (routedStatus) {
            ++statusQueries;
            return *routedStatus;
        }
        return CzrCommand::QueryStatus(status);
    }
    // As a routed target: the state requests come here through the interface.
    HRESULT STDMETHODCALLTYPE GetState(CzrCommandId command, ULONG* state) noexcept override {
        // S_OK answers from state_, S_FALSE leaves the request to the routing in CzrCommand, and
        // another code is returned as it is, with the output untouched.
        if (stateAnswer == S_OK) {
            *state = state_;
            return S_OK;
        }
        return stateAnswer == S_FALSE ? CzrCommand::GetState(command, state) : stateAnswer;
    }
    HRESULT STDMETHODCALLTYPE SetState(CzrCommandId command, ULONG newState,
                                       ULONG* oldState) noexcept override {
        if (stateAnswer == S_OK) {
            *oldState = state_;
            state_ = newState;
            return S_OK;
        }
        return stateAnswer == S_FALSE ? CzrCommand::SetState(command, newState, oldState) : stateAnswer;
    }

    HRESULT executeAnswer = S_FALSE;
    HRESULT statusAnswer = S_FALSE;
    HRESULT stateAnswer = S_FALSE;
    // Optional, because S_FALSE is itself an answer a target may give; empty means that the
    // override stays out of the way.
    std::optional<HRESULT> routedStatus;
    std::vector<CzrCommandId> executed;
    int statusQueries = 0;
    ULONG state_ = 5;

protected:
    TestCommand() = default;
    ~TestCommand() override = default;
};

using TestCommandObject = CQXComObject<TestCommand>;

// A command part together with the reference that keeps it alive; object is a plain pointer, valid
// only as long as held or another reference lasts.
struct Part {
    TestCommand* object = nullptr;
    CqxComPtr<IzrCommand> held;
};

Part MakePart() {
    Part part;
    TestCommandObject* created = nullptr;
    EXPECT_EQ(S_OK, TestCommandObject::CreateInstance(&created));
    part.object = created;
    // CreateInstance leaves the count at 0, so this assignment takes the first reference.
    part.held = static_cast<IzrCommand*>(created);
    return part;
}

class CzrCommandTest : public ComObjectTest {};

TEST_F(CzrCommandTest, ExecuteAsksTheItemThenEachTargetUntilOneHandlesIt) {
    struct Case {
        const char* name;
        HRESULT own;
        std::vector<HRESULT> targets;
        HRESULT result;
        // How many targets were reached before the search ended, counted from the front.
        size_t targetsAsked;
    };
    const Case cases[] = {
        {"item handles it", S_OK, {S_OK}, S_OK, 0},
        {"item fails it", E_FAIL, {S_OK}, E_FAIL, 0},
        {"no targets", S_FALSE, {}, S_FALSE, 0},
        {"second target handles it", S_FALSE, {S_FALSE, E_NOTIMPL, S_OK}, E_NOTIMPL, 2},
        {"nobody handles it", S_FALSE, {S_FALSE, S_FALSE}, S_FALSE, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Part item = MakePart();
        item.object->executeAnswer = c.own;
        std::vector<Part> targets;
        for (HRESULT answer : c.targets) {
            targets.push_back(MakePart());
            targets.back().object->executeAnswer = answer;
            // Targets are asked in the order of these calls. With answers S_FALSE, E_NOTIMPL, S_OK
            // the second ends the search: its failure is the result, two targets were asked and
            // the third is not reached.
            item.object->AddTarget(targets.back().held.Get());
        }
        EXPECT_EQ(c.result, item.held->Execute(kCommand));
        ASSERT_EQ(1u, item.object->executed.size());
        // The command must reach the handler unchanged, index included.
        EXPECT_FALSE(CommandIdsDiffer(&kCommand, &item.object->executed[0]));
        size_t asked = 0;
        for (const Part& target : targets) {
            asked += target.object->executed.size();
        }
        EXPECT_EQ(c.targetsAsked, asked);
    }
}

// Once the item's handler gives something other than S_FALSE, the caller gets S_FALSE and the
// first target is not asked, even when the handler failed. Only a target's S_OK comes out as S_OK;
// the failing target in the table ends in S_FALSE as well.
TEST_F(CzrCommandTest, QueryStatusAnsweredByTheItemIsSFalse) {
    struct Case {
        const char* name;
        HRESULT own;
        std::vector<HRESULT> targets;
        HRESULT result;
    };
    const Case cases[] = {
        {"item filled the record", S_OK, {S_OK}, S_FALSE},
        {"item failed", E_FAIL, {S_OK}, S_FALSE},
        {"target answers", S_FALSE, {S_FALSE, S_OK}, S_OK},
        {"no target answers", S_FALSE, {E_FAIL, S_FALSE}, S_FALSE},
        {"no targets", S_FALSE, {}, S_FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Part item = MakePart();
        item.object->statusAnswer = c.own;
        std::vector<Part> targets;
        for (HRESULT answer : c.targets) {
            targets.push_back(MakePart());
            targets.back().object->routedStatus = answer;
            item.object->AddTarget(targets.back().held.Get());
        }
        CommandStatusRecord status{};
        EXPECT_EQ(c.result, item.held->QueryStatus(&status));
        EXPECT_EQ(1, item.object->statusQueries);
        if (c.own != S_FALSE && !targets.empty()) {
            EXPECT_EQ(0, targets[0].object->statusQueries);
        }
    }
}

TEST_F(CzrCommandTest, StatesComeFromTheFirstTargetThatKnowsThem) {
    Part item = MakePart();
    ULONG state = 99;
    EXPECT_EQ(S_FALSE, static_cast<IzrCommand*>(item.object)->GetState(kCommand, &state));
    // The 99 was overwritten: a state that nobody knows is reported as 0.
    EXPECT_EQ(0u, state);
    // The qualified name calls the base directly and passes by the override, so it is the base's
    // own null check that answers.
    EXPECT_EQ(E_POINTER, item.object->CzrCommand::GetState(kCommand, nullptr));
    EXPECT_EQ(E_POINTER, item.object->CzrCommand::SetState(kCommand, 1, nullptr));

    Part refusing = MakePart();
    refusing.object->stateAnswer = E_FAIL;
    Part knowing = MakePart();
    knowing.object->stateAnswer = S_OK;
    // Added first, so the search has to go past its E_FAIL to reach the target that knows the
    // state.
    item.object->AddTarget(refusing.held.Get());
    item.object->AddTarget(knowing.held.Get());
    EXPECT_EQ(S_OK, item.object->CzrCommand::GetState(kCommand, &state));
    EXPECT_EQ(5u, state);
    ULONG old = 99;
    EXPECT_EQ(S_OK, item.object->CzrCommand::SetState(kCommand, 8, &old));
    EXPECT_EQ(5u, old);
    // The target that answered took the new state, 8, and handed back its former 5 through old.
    EXPECT_EQ(8u, knowing.object->state_);
}

TEST_F(CzrCommandTest, CommandIdentitiesCompareAllTwentyBytes) {
    const CzrCommandId none{};
    EXPECT_TRUE(IsNullCommandId(none));
    EXPECT_FALSE(IsNullCommandId(kCommand));
    CzrCommandId other = kCommand;
    EXPECT_FALSE(CommandIdsDiffer(&kCommand, &other));
    other.index = 4;
    EXPECT_TRUE(CommandIdsDiffer(&kCommand, &other));
    other = kCommand;
    // Flips one bit in the last byte of the group. With the changed index above, both parts of the
    // identity are shown to count.
    other.group.Data4[7] ^= 1;
    EXPECT_TRUE(CommandIdsDiffer(&kCommand, &other));

    CzrCommandId first = kCommand;
    CzrCommandId second{};
    EXPECT_EQ(&first, NewGuid(&first));
    NewGuid(&second);
    // The identity began as a copy with index 3, so NewGuid must have cleared the index as well as
    // filled in the group.
    EXPECT_EQ(0u, first.index);
    EXPECT_FALSE(IsNullCommandId(first));
    EXPECT_TRUE(CommandIdsDiffer(&first, &second));
}

} // namespace
} // namespace framework_test
