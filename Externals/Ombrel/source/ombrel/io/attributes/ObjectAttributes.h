#pragma once

#include "ombrel/io/attributes/IAttribute.h"
#include "ombrel/video/material/CLight.h"
#include "ombrel/video/texture/TexturePtr.h"

namespace ombrel::io
{

/// A texture. Its text, which needs the driver, is the one of TextureText.h.
class CTextureAttribute : public IAttribute
{
public:
    explicit CTextureAttribute(video::IVideoDriver* driver);
    ~CTextureAttribute() override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_TEXTURE; }
    bool getBool() const override { return m_texture != nullptr; }
    video::TexturePtr getTexture() const override { return m_texture; }
    std::wstring getStringW() const override;
    void setTexture(const video::TexturePtr& texture) override { m_texture = texture; }
    void setString(const std::string& text) override;

private:
    boost::intrusive_ptr<video::IVideoDriver> m_driver;  ///< declared first, so that it outlives the texture
    video::TexturePtr m_texture;
};

/// A light, which cannot be restored from text.
class CLightAttribute : public IAttribute
{
public:
    E_ATTRIBUTE_TYPE getType() const override { return EAT_LIGHT; }
    bool getBool() const override { return m_light != nullptr; }
    boost::intrusive_ptr<video::CLight> getLight() const override { return m_light; }
    std::string getString() const override { return "light"; }
    std::wstring getStringW() const override { return m_light ? L"light" : L""; }
    void setLight(const boost::intrusive_ptr<video::CLight>& light) override { m_light = light; }

private:
    boost::intrusive_ptr<video::CLight> m_light;
};

/// A pointer that is never followed or freed. Only its narrow text shows the address, so XML does not store it.
class CUserPointerAttribute : public IAttribute
{
public:
    E_ATTRIBUTE_TYPE getType() const override { return EAT_USER_POINTER; }
    /// The low bits of the address.
    int getInt() const override;
    bool getBool() const override { return m_pointer != nullptr; }
    void* getUserPointer() const override { return m_pointer; }
    std::string getString() const override;
    void setUserPointer(void* const& pointer) override { m_pointer = pointer; }
    void setString(const std::string& text) override;

private:
    void* m_pointer = nullptr;
};

}  // namespace ombrel::io
