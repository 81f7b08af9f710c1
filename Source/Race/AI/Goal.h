#pragma once

#include <memory>
#include <string>
#include <vector>

class AIDriver;
class LogicCar;

/// Something that a computer driver wants. An active goal writes into the driver's channels, and then its active
/// children may overrule it.
class Goal
{
public:
    explicit Goal(std::string name) : m_name(std::move(name)) {}
    virtual ~Goal() = default;

    /// Both must outlive the goal.
    virtual void Init(AIDriver& driver, const LogicCar& car);
    virtual void Update(int dtMs);
    virtual void Activate() { m_active = true; }
    virtual void Deactivate() { m_active = false; }

    Goal& AddChild(std::unique_ptr<Goal> child);
    bool IsActive() const { return m_active; }
    const std::string& GetName() const { return m_name; }

protected:
    AIDriver* m_driver = nullptr;
    const LogicCar* m_car = nullptr;
    std::vector<std::unique_ptr<Goal>> m_children;

private:
    std::string m_name;
    bool m_active = false;
};

/// Switches all its children on and off with itself.
class ParentGoal : public Goal
{
public:
    using Goal::Goal;

    void Activate() override;
    void Deactivate() override;
};

/// Follow the line and, within that, avoid obstacles.
std::unique_ptr<Goal> CreateDefaultGoalTree();
