#pragma once

#include "ombrel/io/IReadFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// What every fuzzer of `Tests/Fuzz` shares. An input may hold several files, each after the separator, so that
/// one input can give a reader its main file and the files that it opens next to it.
namespace fuzz
{

/// Stands between the files of one input. The seed writer in `seeds.py` uses the same bytes.
constexpr std::string_view kFileSeparator = "\n--file--\n";

/// What one fuzzer defines, as `const fuzz::Fuzzer fuzz::kFuzzer`. The entry points that libFuzzer calls, in
/// `FuzzMain.cpp`, hide the readers' log lines, which would slow a run down and hide its report, unless
/// `SPEEDHALL_LOG` is set, and give every fuzzer a home folder of its own before `setUp`.
struct Fuzzer
{
    void (*setUp)() = nullptr;                       ///< once, before the first input; may be null
    void (*read)(std::string_view input) = nullptr;  ///< each input
};

extern const Fuzzer kFuzzer;

/// The files of an input, in order; an input without a separator is one file.
std::vector<std::string_view> SplitFiles(std::string_view input);

/// The file at `index`, or an empty one.
inline std::string_view FileAt(const std::vector<std::string_view>& files, size_t index)
{
    return index < files.size() ? files[index] : std::string_view{};
}

/// A file of the engine over the bytes, which must outlive it.
boost::intrusive_ptr<ombrel::io::IReadFile> MemoryFile(std::string_view bytes, const std::string& name);

/// Reads the whole file through the engine's interface, so that a sanitizer sees every byte that it hands out.
void ReadToEnd(ombrel::io::IReadFile& file);

/// A file of this name in the fuzzer's own scratch folder, holding the bytes; for readers that take a path.
std::filesystem::path WriteScratchFile(std::string_view name, std::string_view bytes);

/// The fuzzer's home folder, which `Initialize` has made the game's home.
const std::filesystem::path& ScratchFolder();

}  // namespace fuzz
