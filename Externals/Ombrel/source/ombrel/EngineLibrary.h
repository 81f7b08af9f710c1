#pragma once

namespace ombrel
{

inline constexpr char kEngineVersion[] = "0.1.0.2";

/// Counted; every device calls the pair. The first call gives the calling thread its scratch heap and returns true.
bool initEngineLibrary();
/// The last call frees that heap, reporting any leaked blocks, and returns true.
bool shutdownEngineLibrary();

}  // namespace ombrel
