#pragma once

#include "ombrel/io/IAttributes.h"

namespace ombrel::scene
{

class ISceneNode;

/// Stores an application's own attributes with the nodes of an XML scene.
class ISceneUserDataSerializer
{
public:
    virtual ~ISceneUserDataSerializer() = default;

    /// The node and its subtree have been read.
    virtual void onCreateNode(ISceneNode& node) = 0;
    virtual void onReadUserData(ISceneNode& node, io::IAttributes& userData) = 0;
    /// Null when there is nothing to store.
    virtual boost::intrusive_ptr<io::IAttributes> createUserData(ISceneNode& node) = 0;
};

}  // namespace ombrel::scene
