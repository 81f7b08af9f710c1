/*
 * Loads the data of a skin controller and checks it before it is used. `acquire` shares one skin
 * per controller, and `load` reads the skin record, then the influence stream and lists it refers
 * to, and moves the stream into a video buffer. `checkBuffer` has to accept a mesh buffer before
 * `getInfluences` is called for it.
 */
#include "ombrel/collada/skinning/CSkin.h"

#include "ombrel/collada/resource/CDeferredBlockReader.h"
#include "ombrel/collada/resource/CResFile.h"
#include "ombrel/video/IVideoDriver.h"

#include <algorithm>

namespace ombrel::collada
{

std::shared_ptr<CSkin> CSkin::acquire(CResFile& file, video::IVideoDriver& driver, const SController& controller)
{
    return file.share<CSkin>(&controller, [&] { return load(file, driver, controller.getBlock()); });
}

std::shared_ptr<CSkin> CSkin::load(CResFile& file, video::IVideoDriver& driver, const SOnDemandBlock& block)
{
    CDeferredBlockReader reader(file);
    auto skin = std::make_shared<CSkin>();
    if (!(skin->m_data = reader.load<SSkinData>(block)))
        return nullptr;
    SBlockData stream = reader.load(skin->getData().influenceStream);
    skin->m_influenceLists = reader.load(skin->getData().influenceLists);
    if (!stream || !skin->m_influenceLists)
        return nullptr;
    // A byte can name joints 0 to 255, hence the limit on the count.
    if (skin->getJointCount() > kMaxJointCount || !skin->namesOnlyKnownJoints(stream.getSpan()))
    {
        file.reportFault("a skin's vertices and joints do not match");
        return nullptr;
    }
    // The buffer takes over the bytes of the stream, so the joint indices have to be checked
    // before this.
    skin->m_influenceBuffer = driver.createBuffer(
        {.usage = video::E_BUFFER_USAGE::None, .size = stream.size, .ownedData = std::move(stream.bytes)});
    return skin;
}

bool CSkin::namesOnlyKnownJoints(std::span<const uint8_t> stream) const
{
    // Looks only at the index bytes in use, as the rest of the four may hold anything. A remainder
    // shorter than one stride is ignored.
    for (; stream.size() >= getInfluenceStride(); stream = stream.subspan(getInfluenceStride()))
    {
        const auto isUnknown = [this](uint8_t joint) { return joint >= getJointCount(); };
        if (std::ranges::any_of(stream.first(getData().influenceCount), isUnknown))
            return false;
    }
    return true;
}

uint16_t CSkin::getInfluenceStride() const
{
    // The index bytes take up their full room however few are used: two influences give 4 + 2 * 4
    // = 12 bytes.
    return static_cast<uint16_t>(SSkinData::kMaxInfluences + sizeof(float) * getData().influenceCount);
}

std::span<const SJointInfluences> CSkin::getInfluences(uint32_t buffer) const
{
    return (&m_influenceLists.as<SBufferInfluences>())[buffer].getJoints();
}

const char* CSkin::checkBuffer(uint32_t buffer, uint32_t firstVertex, uint32_t vertexCount) const
{
    CRecordChecker check(m_influenceLists.getSpan());
    // Computed in 64 bits so that large counts cannot wrap. With a stride of 12, 50 vertices from
    // vertex 100 on need 1800 bytes.
    const uint64_t streamEnd = (uint64_t{firstVertex} + vertexCount) * getInfluenceStride();
    // The order matters: the record must be known to lie within the block before `getInfluences`
    // reads it, and its list is walked only when it is no longer than the joint count.
    if (check.require(getData().influenceCount != 0 && streamEnd <= m_influenceBuffer->getSize(),
                      "vertices lack weights") &&
        check.records<SBufferInfluences>(int64_t{buffer} * sizeof(SBufferInfluences)) &&
        check.require(getInfluences(buffer).size() <= getJointCount(), "influences name no joint"))
    {
        for (const SJointInfluences& joint : getInfluences(buffer))
        {
            for (const SSkinInfluence& influence : joint.influences)
                check.require(influence.vertex < vertexCount, "an influence names no vertex");
        }
    }
    return check.getFault();
}

}  // namespace ombrel::collada
