#include "nimbar/core/FrontEnd.h"

#include "nimbar/core/BaseServiceManager.h"
#include "nimbar/core/Nimbar.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/core/ThreadManager.h"
#include "nimbar/locator/Lumeth.h"

namespace nimbar
{

namespace
{

constexpr int32_t kBlockSize = 500;

/// A code of the slot's block, which names its worker queue; 0 for a slot without one.
int32_t BlockOfSlot(int32_t slot)
{
    for (int32_t block = 2 * kBlockSize; block <= kOpScheduleBase; block += kBlockSize)
    {
        if (OpCodeToServiceIndex(block) == slot)
            return block;
    }
    return 0;
}

}  // namespace

FrontEnd::FrontEnd(int32_t slot, std::string serviceName) : m_slot(slot), m_serviceName(std::move(serviceName)) {}

FrontEnd::~FrontEnd() = default;

int32_t FrontEnd::StartService(ManagerFactory make)
{
    Nimbar* facade = Nimbar::GetInstance();
    if (!Nimbar::IsInitialized())
        return result::kNotInitialized;
    std::lock_guard startLock(facade->GetStartLock(m_slot));
    {
        std::lock_guard lock(m_mutex);
        if (facade->GetServiceManager(m_slot))
            return 0;
    }
    std::string url;
    const int32_t located = facade->GetServiceUrl(m_serviceName, &url, false, nullptr, nullptr);
    std::lock_guard lock(m_mutex);
    if (located != 0)
        return -1;
    std::unique_ptr<BaseServiceManager> manager = make(url, facade->GetClientId());
    if (!manager)
        return -1;
    facade->SetServiceManager(m_slot, std::move(manager));
    return 0;
}

int32_t FrontEnd::CancelAllRequests(int32_t mode)
{
    if (!Nimbar::IsInitialized())
        return result::kNotInitialized;
    Nimbar* facade = Nimbar::GetInstance();
    bool started = false;
    {
        std::lock_guard lock(m_mutex);
        started = facade->GetServiceManager(m_slot) != nullptr;
    }
    // Queued calls complete with 606 before the mutex is taken again, since a completion may call this front end.
    if (mode == 1 && started && BlockOfSlot(m_slot) != 0)
        ThreadManager::GetInstance()->CancelRequests(BlockOfSlot(m_slot));
    std::lock_guard lock(m_mutex);
    BaseServiceManager* manager = facade->GetServiceManager(m_slot);
    if (!manager)
    {
        std::lock_guard locatorLock(facade->GetServiceMutex(kSlotLocator));
        if (BaseServiceManager* locator = facade->GetServiceManager(kSlotLocator))
            locator->CancelRequestsByOpCode(Lumeth::GetLocateOpCode(m_serviceName));
        return 0;
    }
    return manager->CancelAllRequests(mode);
}

}  // namespace nimbar
