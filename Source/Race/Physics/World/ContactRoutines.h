#pragma once

class ContactManifold;

/// Adds the points at which the shapes of the manifold's two bodies touch; false when there are none.
///
/// Compounds and meshes are taken apart into spheres, boxes and triangles, and of those only pairs with a sphere in
/// them collide.
bool GenerateContacts(ContactManifold& manifold);
