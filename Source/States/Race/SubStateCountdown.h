#pragma once

#include "States/SubState.h"

#include <array>
#include <cstdint>

/// A silent countdown of 4000 ms with every car held on its grid slot, then racing. Registered, though no request
/// leads to it: races start through the intro and the restart countdown.
class SubStateCountdown : public SubState
{
public:
    void Enter() override;
    void Update(int dtMs) override;
    void Exit() override;
    void Render() override {}

    /// ms left; 4000 after `Enter`.
    static inline int32_t s_remainingMs = 3500;

private:
    /// Set the first time the remaining time drops to 200, 1500, 2500 and 3500 ms, in that order.
    std::array<uint8_t, 4> m_cueFlags{};
};
