/*
 * Keeps a list of open boxes, which Update counts down and CloseAll empties at once; both take a
 * box off the list before its clip is told to close.
 */
#include "Menus/AlertBoxes.h"

AlertBoxes& AlertBoxes::GetInstance()
{
    static AlertBoxes registry;
    return registry;
}

void AlertBoxes::Register(int32_t movieIndex, const swfplayer::CharacterHandle& character, int32_t durationMs)
{
    m_boxes.push_back({movieIndex, character, durationMs > 0 ? durationMs : -1});
}

void AlertBoxes::Update(int32_t elapsedMs)
{
    for (size_t index = 0; index < m_boxes.size();)
    {
        AlertBox& box = m_boxes[index];
        if (box.remaining == -1)
        {
            ++index;
            continue;
        }
        box.remaining -= elapsedMs;
        // A box of 100 ms is still open after exactly 100 ms, at 0, and closes on the next
        // positive step. Negative remainders leave the list here, so a stored -1 can only mean
        // waiting for a touch.
        if (box.remaining >= 0)
        {
            ++index;
            continue;
        }
        // Closing runs a script, which may register another box.
        const AlertBox closing = box;
        m_boxes.erase(m_boxes.begin() + static_cast<ptrdiff_t>(index));
        Close(closing);
    }
}

void AlertBoxes::CloseAll()
{
    // Emptied before the loop, so a box registered by a closing script stays for later.
    const std::vector<AlertBox> boxes = std::exchange(m_boxes, {});
    for (const AlertBox& box : boxes)
        Close(box);
}

void AlertBoxes::Close(const AlertBox& box)
{
    if (!box.character.getMember("_dir").isUndefined())
        box.character.invokeMethod("hide");
    else
        box.character.setVisible(false);
}
