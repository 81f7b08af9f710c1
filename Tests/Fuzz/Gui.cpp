// The GUI toolkit's readers: a GUI file loaded into a fresh environment, and the same bytes as a bitmap font
// description.

#include "Fuzz/Support/FuzzInput.h"
#include "Fuzz/Support/NullDevice.h"
#include "ombrel/gui/CGUIEnvironment.h"
#include "ombrel/io/IFileSystem.h"

namespace
{

void Read(std::string_view bytes)
{
    ombrel::IDevice& device = fuzz::NullDevice();
    const auto environment =
        ombrel::gui::createGUIEnvironment(device.getFileSystem(), device.getVideoDriver(), nullptr);
    environment->loadGUI(fuzz::MemoryFile(bytes, "fuzz.xml"));
    environment->saveGUI(fuzz::WriteScratchFile("saved.xml", {}).string().c_str());
    environment->getFont(fuzz::WriteScratchFile("font.xml", bytes).string().c_str());
    environment->clear();
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.read = &Read};
