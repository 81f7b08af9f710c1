// The XML readers: the engine's pull parser in both widths, the attribute lists read through it, and the sound
// engine's sound-pack description.

#include "Fuzz/Support/FuzzInput.h"
#include "ombrel/io/CAttributes.h"
#include "ombrel/io/CAttributesXMLReader.h"
#include "ombrel/io/CXMLReaderImpl.h"
#include "tny/TnySoundPackXML.h"

namespace
{

using namespace ombrel::io;

// Asks for everything at every node, whatever its type, and drops the answers: the calls are made
// only so that a crash or a sanitizer report can show.
template <class Char>
void WalkDocument(CXMLReaderImpl<Char>& reader)
{
    while (reader.read())
    {
        reader.getNodeName();
        reader.isEmptyElement();
        for (int i = 0; i < reader.getAttributeCount(); ++i)
        {
            reader.getAttributeName(i);
            reader.getAttributeValue(i);
            // Each value goes through both number conversions, whether or not its text is a
            // number.
            reader.getAttributeValueAsFloat(i);
            reader.getAttributeValueAsInt(i);
        }
    }
    reader.hasError();
}

void ReadAttributes(std::string_view bytes)
{
    const auto file = fuzz::MemoryFile(bytes, "fuzz.xml");
    const auto attributes = ombrel::makeCounted<CAttributes>();
    CAttributesXMLReader(createXMLReaderWide(file.get())).read(attributes.get());
}

void ReadSoundPack(std::string_view bytes)
{
    tny::TnySoundPackXML pack;
    // The loader takes a path, so the bytes go through a scratch file; the lookups run only on a
    // pack that loaded, and the name may well be absent from it.
    if (pack.LoadXML(fuzz::WriteScratchFile("soundpack.xml", bytes).string()))
    {
        pack.GetSoundUid("engine");
        pack.GetEventUid("engine");
    }
}

void Read(std::string_view bytes)
{
    const auto file = fuzz::MemoryFile(bytes, "fuzz.xml");
    WalkDocument(*createXMLReaderChar(file.get()));
    // The first walk has read from its own file, so this parser gets a fresh one; the temporary
    // lives until the statement ends, which covers the whole walk.
    WalkDocument(*createXMLReaderWide(fuzz::MemoryFile(bytes, "fuzz.xml").get()));
    ReadAttributes(bytes);
    ReadSoundPack(bytes);
}

}  // namespace

const fuzz::Fuzzer fuzz::kFuzzer = {.read = &Read};
