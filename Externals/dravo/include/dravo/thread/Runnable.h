#pragma once

namespace dravo
{

/// The body of a thread or of a task.
class Runnable
{
public:
    virtual ~Runnable() = default;
    virtual void Run() = 0;
};

}  // namespace dravo
