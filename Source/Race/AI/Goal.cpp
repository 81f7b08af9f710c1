/*
 * Builds the tree of goals and passes calls down it. A parent updates only its active children, so
 * switching a goal off silences everything below it.
 */
#include "Race/AI/Goal.h"

#include "Race/AI/AvoidObstacles.h"
#include "Race/AI/FollowNavLine.h"

void Goal::Init(AIDriver& driver, const LogicCar& car)
{
    m_driver = &driver;
    m_car = &car;
    // Reaches only the children present by now; `AddChild` does not initialise a later one.
    for (const auto& child : m_children)
        child->Init(driver, car);
}

void Goal::Update(int dtMs)
{
    for (const auto& child : m_children)
    {
        if (child->IsActive())
            child->Update(dtMs);
    }
}

Goal& Goal::AddChild(std::unique_ptr<Goal> child)
{
    return *m_children.emplace_back(std::move(child));
}

void ParentGoal::Activate()
{
    Goal::Activate();
    // Goes one level down unless the child is a `ParentGoal` too, so `AvoidObstacles` stays off
    // until it switches itself on.
    for (const auto& child : m_children)
        child->Activate();
}

void ParentGoal::Deactivate()
{
    Goal::Deactivate();
    for (const auto& child : m_children)
        child->Deactivate();
}

std::unique_ptr<Goal> CreateDefaultGoalTree()
{
    auto root = std::make_unique<ParentGoal>("ParentGoal");
    // `AddChild` returns the new child, so the chain nests `AvoidObstacles` under `FollowNavLine`
    // rather than beside it.
    root->AddChild(std::make_unique<FollowNavLine>("FollowNavLine"))
        .AddChild(std::make_unique<AvoidObstacles>("AvoidObstacles"));
    return root;
}
