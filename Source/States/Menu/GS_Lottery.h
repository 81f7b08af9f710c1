#pragma once

#include "States/BaseState.h"

#include <cstdint>
#include <vector>

/// The state of the lottery screens. Behind the menu the camera plays the scene's camera clips in a shuffled order,
/// each once before any repeats, with a white flash shortly before each clip ends; the field of view is fixed.
class GS_Lottery : public BaseState
{
public:
    /// ms before a clip's end at which its flash starts.
    static constexpr int kFlashLeadMs = 400;
    /// The camera's vertical field of view: 47 degrees.
    static constexpr float kFieldOfView = 0.8203047f;

    const char* GetName() const override { return "GS_Lottery"; }
    void OnPush() override;
    void OnExit(bool fullExit) override;
    void Update(int dtMs) override;
    /// The camera's clip has ended: the next one from the deck plays. The event's value is not looked at.
    void OnEvent(int event) override;

    /// The deck gets every clip below `count` but `excluded` (-1 excludes none), shuffled.
    void RefillClipDeck(int count, int excluded);

    bool HasFlashStarted() const { return m_flashStarted != 0; }
    const std::vector<int32_t>& GetClipDeck() const { return m_clipDeck; }

private:
    int32_t m_remainingMs = 0;  ///< ms left of the current clip
    uint8_t m_flashStarted = 0;
    int32_t m_clipCount = 0;          ///< 0 when the camera has no animator
    std::vector<int32_t> m_clipDeck;  ///< the clips still to play in this pass; the next is at the back
};
