#pragma once

#include <boost/intrusive_ptr.hpp>

namespace ombrel::video
{

class ITexture;

void intrusive_ptr_add_ref(const ITexture* texture);

/// Dropping the last reference outside the texture manager also ends the texture's registration.
void intrusive_ptr_release(const ITexture* texture);

/// Usable without the definition of ITexture.
using TexturePtr = boost::intrusive_ptr<ITexture>;

}  // namespace ombrel::video
