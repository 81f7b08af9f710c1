#pragma once

namespace ombrel::scene
{
class ISceneNode;
}

/// Shows or hides every emitter of the engine's particle systems below a node. A hidden emitter is neither updated
/// nor drawn, and keeps its particles as they were, so that a measure or a picture without emitters differs from one
/// with them in nothing else. Answers how many emitters were switched.
int ShowSceneEmitters(ombrel::scene::ISceneNode& root, bool shown);
