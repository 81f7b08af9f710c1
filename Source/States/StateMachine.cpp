/*
 * Resolves screen ids through the state tables into state objects and moves these on and off a
 * stack. ChangeState chooses an operation and ReturnToState forces a return; ProcessPending later
 * carries it out through Pop and Push, which call the states' hooks. Update, Render, touches and
 * keys reach the top state alone, so a state under an overlay gets none of them.
 */
#include "States/StateMachine.h"

#include "App/Core/Log.h"
#include "States/BaseState.h"
#include "States/StateTables.h"
#include "States/eMenus.h"

#include <algorithm>

BaseState* StateMachine::TargetOf(int id) const
{
    // A row with slot -1, such as PlayerProfile901's, resolves to the top state, and so to null on
    // an empty stack. An id out of range falls to row 0, whose slot 0 holds no state, and the
    // callers refuse it.
    const int slot = GetStateConfig(id).stateSlot;
    if (slot < 0)
        return GetTopState();
    if (slot >= kStateSlotCount)
        return nullptr;
    return g_stateSlots[slot].state;
}

bool StateMachine::IsOverlayState(int id) const
{
    const int slot = GetStateConfig(id).stateSlot;
    return slot >= 0 && slot < kStateSlotCount && g_stateSlots[slot].overlay;
}

void StateMachine::ChangeState(int id)
{
    BaseState* target = TargetOf(id);
    if (!target)
    {
        LogError("state machine: no state serves screen %d; the request is refused", id);
        return;
    }

    // With GS_Race on top, Pause401 becomes PushOver and puts GS_IGM above it. Racing, asked for
    // next, starts as Replace and turns into ReturnTo below, since GS_Race is still in the stack.
    PendingOp op = PendingOp::Replace;
    if (m_currentId == 0)
        op = PendingOp::Push;
    else if (IsOverlayState(id))
        op = PendingOp::PushOver;
    else if (id == ToInt(eMenus::RaceLoad))
        op = PendingOp::ClearAndPush;
    else if (id == ToInt(eMenus::Init) || id == ToInt(eMenus::MainMenuLoad))
        op = PendingOp::ReturnTo;

    // A state lives once on the stack. A request for the state under an overlay, as when the pause menu hides
    // itself towards the racing phase, returns to it instead of pushing it a second time.
    if (op == PendingOp::Replace && target != GetTopState() &&
        std::find(m_stack.begin(), m_stack.end(), target) != m_stack.end())
        op = PendingOp::ReturnTo;

    if (target == GetTopState())
    {
        m_currentId = id;
        target->RequestReenter();
        return;
    }

    m_pendingId = id;
    m_pendingOp = op;
    m_pendingState = target;
}

void StateMachine::ReturnToState(int id)
{
    BaseState* target = TargetOf(id);
    if (!target)
    {
        LogError("state machine: no state serves screen %d; the return is refused", id);
        return;
    }
    m_pendingOp = PendingOp::ReturnTo;
    m_pendingState = target;
    m_pendingId = id;
}

bool StateMachine::ProcessPending()
{
    // The id changes first, so the exit, suspend and enter hooks called below already read the new
    // one.
    if (m_pendingId != 0)
    {
        m_currentId = m_pendingId;
        m_pendingId = 0;
    }
    if (m_pendingOp == PendingOp::None)
        return false;

    bool returned = false;
    switch (m_pendingOp)
    {
    case PendingOp::Replace:
        if (!m_stack.empty())
            Pop(false);
        break;
    case PendingOp::ClearAndPush:
        while (!m_stack.empty())
            Pop(false);
        break;
    case PendingOp::ReturnTo:
        if (!m_stack.empty())
            returned = Pop(true);
        break;
    default: break;
    }

    // After a successful return the target is on top and resumed, so it is entered with 1 and not
    // pushed twice. A return that emptied the stack pushes it as new.
    if (m_pendingState)
    {
        if (returned)
            GetTopState()->OnEnter(1);
        else
            Push(m_pendingState);
        m_pendingState = nullptr;
    }
    m_pendingOp = PendingOp::None;
    return returned;
}

bool StateMachine::Pop(bool returnMode)
{
    while (!m_stack.empty())
    {
        BaseState* top = m_stack.back();
        // The state is still on the stack while its exit hook runs. In normal mode one state goes,
        // and the one beneath is not resumed.
        top->OnExit(!returnMode);
        m_stack.pop_back();
        PublishTopName();
        if (!returnMode || m_stack.empty())
            return false;
        if (m_stack.back() == m_pendingState)
        {
            m_stack.back()->OnResume();
            return true;
        }
    }
    return false;
}

void StateMachine::Push(BaseState* state)
{
    if (!m_stack.empty())
        m_stack.back()->OnSuspend();
    m_stack.push_back(state);
    PublishTopName();
    state->OnPush();
}

void StateMachine::PublishTopName()
{
    // Stores the pointer and not a copy, so the name has to stay valid for readers on other
    // threads.
    m_publishedTopName.store(m_stack.empty() ? "" : m_stack.back()->GetName(), std::memory_order_release);
}

void StateMachine::PopAll()
{
    while (!m_stack.empty())
        Pop(false);
}

void StateMachine::Update(int dtMs)
{
    if (BaseState* top = GetTopState())
        top->Update(dtMs);
}

void StateMachine::Render()
{
    if (BaseState* top = GetTopState())
        top->Render();
}

void StateMachine::OnTouch(int type, int x, int y, int pointer)
{
    if (BaseState* top = GetTopState())
        top->OnTouch(type, x, y, pointer);
}

void StateMachine::OnKey(int eventType, int keyCode)
{
    if (BaseState* top = GetTopState())
        top->OnKey(eventType, keyCode);
}
