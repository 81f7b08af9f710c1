#pragma once

#include <cstdint>
#include <memory>

class RaceCar;

/// Builds a car for a menu on a worker thread, and hands it to the scene that asked for it.
///
/// The job is run by `dravo::task_detail::TRunnable<CarLoadingThread>`: push it with
/// `dravo::PushTask<dravo::CPU_TASK>(job)`, or call it on the spot for a synchronous load. Cars load one at a time:
/// the construction of every car holds `RaceCar::GetLoadingMutex`. Create the job on the main thread, since it reads
/// the player's profile there.
struct CarLoadingThread
{
    /// The detailed view.
    static constexpr int kDetailedView = 4;
    /// The game's simple-view setting decides.
    static constexpr int kGameView = -1;

    /// The scene that shows the car. It takes the car over under its own lock, and must call
    /// `RaceCar::FinishLoadOnMainThread` on the main thread before it first draws or steps it.
    class Receiver
    {
    public:
        virtual void ReceiveCar(std::shared_ptr<RaceCar> car) = 0;

    protected:
        ~Receiver() = default;
    };

    /// Reads the player's stored paint of that car, which is why it runs on the main thread.
    static CarLoadingThread Create(int carIndex, Receiver& receiver, int viewKind, bool defaultPaint);

    /// Runs the job.
    void operator()() const { BuildCar(); }
    void BuildCar() const;

    int carIndex = -1;  ///< The car's row in the car manager's table.
    Receiver* receiver = nullptr;
    int viewKind = kGameView;
    bool defaultPaint = false;
    uint8_t colourIndex = 0;  ///< The player's stored paint, read by Create().
};
