#pragma once

#include <cstdint>

/// A font file that the menus' texts may name.
struct HostFontEntry
{
    const char* name = "";      ///< as the movies name it
    const char* fileName = "";  ///< inside the font directory
    uint8_t bold = 0;
    uint8_t italic = 0;
};

/// "./data/fonts"
const char* GetHostFontDirectory();

/// The entry to use for a face; null when none fits. Languages with a script of their own (Japanese, simplified
/// Chinese, Korean, Russian, Arabic) give their one font whatever the name.
const HostFontEntry* FindHostFont(unsigned language, const char* name, bool bold, bool italic);
