/*
 * Adds two strings, a command and its argument, to an ordinary mesh node, which keeps handling the
 * shape itself.
 */
#pragma once

#include "ombrel/collada/nodes/CMeshSceneNode.h"
#include "ombrel/core/SSharedString.h"

namespace ombrel::collada
{

/// A shape that carries an instruction for the application.
class CCommandSceneNode : public CMeshSceneNode
{
public:
    // The record is needed only during construction: the strings are built from its text and no
    // reference to it stays.
    CCommandSceneNode(boost::intrusive_ptr<IMesh> mesh, const SCommand& record)
        : CMeshSceneNode(std::move(mesh)), m_command(record.command.view()), m_argument(record.argument.view())
    {
    }

    const core::SSharedString& getArgument() const { return m_argument; }
    scene::SceneNodeType getType() const override { return ESNT_COLLADA_COMMAND; }

private:
    core::SSharedString m_command;
    core::SSharedString m_argument;
};

}  // namespace ombrel::collada
