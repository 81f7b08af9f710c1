#pragma once

#include "ombrel/io/IAttributes.h"

#include <deque>

namespace ombrel::io
{

/// The attribute container. Look-ups are linear: a context holds some tens of attributes. For one thread at a time.
class CAttributes : public IAttributes
{
public:
    /// The driver, which may be null, lets texture attributes find their textures by name.
    explicit CAttributes(video::IVideoDriver* driver = nullptr);
    ~CAttributes() override;
    CAttributes(const CAttributes&) = delete;
    CAttributes& operator=(const CAttributes&) = delete;

    int getAttributeCount() const override { return static_cast<int>(m_current->attributes.size()); }
    int findAttribute(std::string_view name) const override;
    void clear() override;

    using IAttributes::pushContext;
    void pushContext(std::string_view name) override;
    void pushContextAt(int index) override;
    void popContext() override;
    int getContextCount() const override { return static_cast<int>(m_current->children.size()); }
    const std::string& getContextName() const override { return m_current->name; }

protected:
    IAttribute* getAttributeAt(int index) const override;
    void appendAttribute(boost::intrusive_ptr<IAttribute> attribute) override;
    void removeAttributeAt(int index) override;
    video::IVideoDriver* getVideoDriver() const override { return m_driver.get(); }

private:
    struct CContext
    {
        std::string name;
        CContext* parent = nullptr;
        std::vector<CContext*> children;
        std::vector<boost::intrusive_ptr<IAttribute>> attributes;
    };

    boost::intrusive_ptr<video::IVideoDriver> m_driver;
    std::deque<CContext> m_contexts;  ///< owns the whole tree, flat, so that no depth can exhaust the stack
    CContext* m_current = nullptr;
};

}  // namespace ombrel::io
