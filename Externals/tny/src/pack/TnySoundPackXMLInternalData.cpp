/*
 * Turns the text of an XML sound pack into tables of groups, banks, sounds and events. The text is
 * checked as UTF-8 and parsed into a document, whose sections are then read in an order that lets
 * later ones refer to earlier ones by name. Names become table indices on the way; an unknown
 * group, bank or parent falls back to index 0, and an unknown sound is left out of its event.
 * Absent attributes keep the defaults or, for a sound's playback, the settings of its group. A bad
 * section size, or sounds with no group, rejects the whole pack.
 */
#include "pack/TnySoundPackXMLInternalData.h"

#include "tny/Log.h"
#include "tny/System.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <tinyxml.h>

namespace tny
{
namespace
{

/// Keeps a damaged "size" from taking all memory.
constexpr int kMaxSectionSize = 65536;

/// Whether the text is UTF-8 without a NUL. The XML parser steps over a whole multi-byte sequence at once, so a
/// sequence cut short by the end of the text would take it past the end.
bool IsUtf8Text(std::string_view text)
{
    // Reading past the end gives 0, which is neither an allowed second byte nor a continuation, so
    // a cut-off sequence is refused without a length check of its own.
    const auto byteAt = [&](size_t index) { return index < text.size() ? static_cast<uint8_t>(text[index]) : 0u; };
    const auto isContinuation = [](unsigned byte) { return (byte & 0xC0u) == 0x80u; };
    for (size_t index = 0; index < text.size();)
    {
        const unsigned lead = byteAt(index);
        // The lowest and highest second bytes that a lead allows: none overlong, no surrogate, none above U+10FFFF.
        unsigned low = 0x80, high = 0xBF;
        size_t length = 1;
        // Parse hands the text on as a C string, which would end at a NUL and lose the rest
        // unnoticed.
        if (lead == 0)
            return false;
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : low;
            high = lead == 0xED ? 0x9F : high;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            low = lead == 0xF0 ? 0x90 : low;
            high = lead == 0xF4 ? 0x8F : high;
        }
        else if (lead >= 0x80)
            return false;
        if (length > 1 && (byteAt(index + 1) < low || byteAt(index + 1) > high))
            return false;
        for (size_t next = 2; next < length; ++next)
            if (!isContinuation(byteAt(index + next)))
                return false;
        index += length;
    }
    return true;
}

template <class T>
struct Keyword
{
    std::string_view text;
    T value;
};

constexpr Keyword<StealBehaviour> kBehaviours[] = {
    {"steal oldest", StealBehaviour::Oldest},
    {"steal lowest priority", StealBehaviour::LowerPriority},
    {"steal low. prio. or old. same prio", StealBehaviour::LowerOrEqualPriority},
    {"steal quietest", StealBehaviour::Quietest},
};
constexpr Keyword<int> kLoadingFlags[] = {
    {"none", kLoadStreamed}, {"load to ram", kLoadToRam}, {"load and decode", kLoadAndDecode}};
constexpr Keyword<DecoderType> kFormats[] = {
    {"pcm", DecoderType::Wav},        {"adpcm", DecoderType::Wav},    {"ogg", DecoderType::Vorbis},
    {"mpc8", DecoderType::Musepack},  {"mpc", DecoderType::Musepack}, {"tzq", DecoderType::Native},
    {"bcwav", DecoderType::Reserved},
};
constexpr Keyword<DecoderType> kExtensions[] = {
    {".wav", DecoderType::Wav},    {".ogg", DecoderType::Vorbis},     {".mpc", DecoderType::Musepack},
    {".tzq", DecoderType::Native}, {".bcwav", DecoderType::Reserved},
};
constexpr Keyword<EventType> kEventTypes[] = {
    {"random", EventType::Random}, {"playlist", EventType::Playlist}, {"pl_random", EventType::RandomPlaylist}};
constexpr Keyword<CooldownType> kCooldownTypes[] = {{"time", CooldownType::Time}, {"plays", CooldownType::Plays}};

/// Keeps empty pieces, but an empty text has none.
std::vector<std::string> Split(std::string_view text, std::string_view separators)
{
    std::vector<std::string> pieces;
    // The start may equal the text's length, so that a separator at the end yields a last empty
    // piece: "a," gives "a" and "", with start going 0, 2, 3.
    for (size_t start = 0; !text.empty() && start <= text.size();)
    {
        const size_t end = std::min(text.find_first_of(separators, start), text.size());
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::vector<std::string> SplitWords(std::string_view text, std::string_view separators)
{
    auto words = Split(text, separators);
    std::erase(words, "");
    return words;
}

/// The attributes of one element. An absent one leaves its target as it is.
class Attributes
{
public:
    explicit Attributes(const TiXmlElement& element) : m_element(element) {}

    const char* Find(const char* name) const { return m_element.Attribute(name); }
    std::string_view Text(const char* name) const { return Find(name) ? Find(name) : ""; }

    // TinyXML writes the value only when it can read a number, so malformed text also leaves the
    // default in place.
    void Read(const char* name, int& value) const { m_element.QueryIntAttribute(name, &value); }
    void Read(const char* name, float& value) const { m_element.QueryFloatAttribute(name, &value); }

    void Read(const char* name, std::string& value) const
    {
        if (const char* text = Find(name))
            value = text;
    }

    template <class T, size_t N>
    void Read(const char* name, const Keyword<T> (&keywords)[N], T& value) const
    {
        // An absent attribute searches for an empty text, which no keyword has, so it and an
        // unknown word both keep the old value. The match is exact, including case.
        if (const auto found = std::ranges::find(keywords, Text(name), &Keyword<T>::text); found != std::end(keywords))
            value = found->value;
    }

    void ReadUnlessNo(const char* name, bool& value) const
    {
        // Only a lowercase n as the first letter switches off: "no" gives false, while "No", "0"
        // and an empty text give true.
        if (const char* text = Find(name))
            value = text[0] != 'n';
    }

    void ReadDecibels(const char* name, float& gain) const
    {
        // A local takes the number first, so that the gain changes only on success. 0 dB gives 1
        // and -20 dB gives 0.1.
        if (float decibels = 0.0f; m_element.QueryFloatAttribute(name, &decibels) == TIXML_SUCCESS)
            gain = std::pow(10.0f, decibels / 20.0f);
    }

    void ReadCents(const char* name, float& ratio) const
    {
        if (float cents = 0.0f; m_element.QueryFloatAttribute(name, &cents) == TIXML_SUCCESS)
            ratio = std::exp2(cents / 1200.0f);
    }

private:
    const TiXmlElement& m_element;
};

/// The index of the first of `count` records with this name, or -1.
template <class Record>
int FindByName(const std::vector<Record>& records, size_t count, std::string Record::*field, std::string_view name)
{
    // Stopping at the count lets a record that is being read search only those before it. Of
    // duplicate names the earliest wins, and case is ignored.
    for (size_t index = 0; index < count; ++index)
    {
        if (EqualsIgnoringCase(records[index].*field, name))
            return static_cast<int>(index);
    }
    return -1;
}

// The labels go in in record order, because what the table's Find returns is used as an index into
// the same records.
template <class Record>
LabelTable IndexLabels(const std::vector<Record>& records)
{
    std::vector<std::string> labels;
    for (const Record& record : records)
        labels.push_back(record.label);
    return LabelTable(std::move(labels));
}

// Runs on a group's attributes and again on a sound's, there over a copy of the group's result, so
// an absent attribute must leave its target alone.
void ReadPlayback(const Attributes& attributes, PlaybackSettings& playback)
{
    attributes.Read("bus", playback.bus);
    const std::string_view mode = attributes.Text("mode3d");
    if (mode.starts_with('y'))
        playback.mode3D = Mode3D::Positioned;
    else if (mode.starts_with('r'))
        playback.mode3D = Mode3D::Relative;
    else if (mode.starts_with('n'))
        playback.mode3D = Mode3D::Off;
    attributes.Read("refdistance", playback.referenceDistance);
    attributes.Read("maxdistance", playback.maxDistance);
    attributes.Read("rolloff", playback.rolloff);
    attributes.ReadDecibels("basegain", playback.baseGain);
    attributes.ReadDecibels("mingainmod", playback.minGainMod);
    attributes.ReadDecibels("maxgainmod", playback.maxGainMod);
    attributes.ReadCents("basepitch", playback.basePitch);
    attributes.Read("minpitchmod", playback.minPitchMod);
    attributes.Read("maxpitchmod", playback.maxPitchMod);
    attributes.ReadUnlessNo("killonresume", playback.killOnResume);
    attributes.Read("fadeonplay", playback.fadeOnPlay);
    attributes.Read("fadeonstop", playback.fadeOnStop);
}

// Fills the tables section by section. It holds references to the document's root and to the
// tables, so both must outlive it.
class PackReader
{
public:
    PackReader(const TiXmlElement& root, TnySoundPackXMLInternalData& data) : m_root(root), m_data(data) {}

    bool Read()
    {
        if (const TiXmlElement* config = m_root.FirstChildElement("config"))
            ReadConfig(Attributes(*config));
        // Groups and banks come before sounds, which look both up by name; read later, they would
        // not be found and the sounds would fall back to index 0.
        if (!ReadSection("groups", "group", m_data.groups, &PackReader::ReadGroup) ||
            !ReadSection("banks", "bank", m_data.banks, &PackReader::ReadBank) ||
            !ReadSection("sounds", "sound", m_data.sounds, &PackReader::ReadSound))
            return false;
        // A sound's group index is later used without a check, so a pack that has no group to
        // point to is refused.
        if (m_data.groups.empty() && !m_data.sounds.empty())
        {
            Log(kLogError, "Sound pack has sounds but no group\n");
            return false;
        }
        // Events turn sound labels into uids while they are read, so this table must be ready
        // first.
        m_data.soundLabels = IndexLabels(m_data.sounds);
        if (!ReadSection("events", "event", m_data.events, &PackReader::ReadEvent))
            return false;
        m_data.eventLabels = IndexLabels(m_data.events);
        return true;
    }

private:
    template <class Record>
    bool ReadSection(const char* name, const char* childName, std::vector<Record>& records,
                     void (PackReader::*readRecord)(const Attributes&, size_t))
    {
        const TiXmlElement* section = m_root.FirstChildElement(name);
        // The -1 remains for a missing section and for a missing or non-numeric size alike, so one
        // range check catches them all.
        int size = -1;
        if (section)
            Attributes(*section).Read("size", size);
        if (size < 0 || size > kMaxSectionSize)
        {
            Log(kLogError, "Sound pack lacks the section [%s] or a valid size for it\n", name);
            return false;
        }

        // The declared size, not the number of children, sets the table's length: a size of 5 with
        // three children leaves two records at their defaults.
        records.resize(size);
        const TiXmlElement* child = section->FirstChildElement(childName);
        for (size_t index = 0; child && index < records.size(); child = child->NextSiblingElement())
            (this->*readRecord)(Attributes(*child), index++);
        if (child)
            Log(kLogWarning, "Sound pack section [%s] holds more than its size of %d\n", name, size);
        return true;
    }

    void ReadConfig(const Attributes& attributes)
    {
        const auto version = Split(attributes.Text("apiversion"), ".");
        for (size_t i = 0; i < std::min(version.size(), m_data.apiVersion.size()); ++i)
            m_data.apiVersion[i] = std::atoi(version[i].c_str());
        attributes.Read("console", m_data.console);
        attributes.Read("nameofgame", m_data.nameOfGame);
        attributes.Read("descriptorversion", m_data.descriptorVersion);
    }

    void ReadGroup(const Attributes& attributes, size_t index)
    {
        SoundPackGroup& group = m_data.groups[index];
        attributes.Read("name", group.name);
        if (const char* parent = attributes.Find("parent"))
        {
            // Only earlier groups are searched, so a parent must be listed before its children,
            // and no cycle can form except at index 0, whose parent is itself.
            const int found = FindByName(m_data.groups, index, &SoundPackGroup::name, parent);
            if (found < 0)
                Log(kLogWarning, "Cannot find parent group [%s] for bank [%s]\n", parent, group.name.c_str());
            group.parent = std::max(found, 0);
        }
        attributes.ReadDecibels("gain", group.gain);
        attributes.ReadUnlessNo("enable", group.enabled);
        ReadPlayback(attributes, group.playback);
    }

    void ReadBank(const Attributes& attributes, size_t index)
    {
        SoundPackBank& bank = m_data.banks[index];
        attributes.Read("label", bank.label);
        if (const char* parent = attributes.Find("parent"))
        {
            const int found = FindByName(m_data.banks, index, &SoundPackBank::label, parent);
            if (found < 0)
                Log(kLogWarning, "Cannot find parent bank [%s] for bank [%s]\n", parent, bank.label.c_str());
            bank.parent = std::max(found, 0);
        }
        attributes.Read("behaviour", kBehaviours, bank.behaviour);
        attributes.Read("maxplaybacks", bank.maxPlaybacks);
        attributes.Read("threshold", bank.threshold);
        // The optional is filled only if the attribute exists, which keeps a priority of 0 apart
        // from none. Text that is no number gives 0, the value emplace starts from.
        if (attributes.Find("priority"))
            attributes.Read("priority", bank.priority.emplace());
    }

    void ReadSound(const Attributes& attributes, size_t index)
    {
        SoundPackSound& sound = m_data.sounds[index];
        attributes.Read("label", sound.label);
        if (const char* bank = attributes.Find("bank"))
        {
            const int found = FindByName(m_data.banks, m_data.banks.size(), &SoundPackBank::label, bank);
            if (found < 0)
                Log(kLogWarning, "Sound bank [%s] for sound [%s] can't be found!\n", bank, sound.label.c_str());
            sound.bank = std::max(found, 0);
        }
        if (const char* group = attributes.Find("group"))
        {
            const int found = FindByName(m_data.groups, m_data.groups.size(), &SoundPackGroup::name, group);
            if (found < 0)
                Log(kLogWarning, "Sound group [%s] for sound [%s] can't be found!\n", group, sound.label.c_str());
            sound.group = std::max(found, 0);
        }

        attributes.Read("format", kFormats, sound.format);
        // The default file name joins the label and the format's extension: label "jump" with
        // format "ogg" gives "jump.ogg". A filename attribute replaces it and so must be read
        // afterwards. A format without an extension here leaves the name empty.
        const auto extension = std::ranges::find(kExtensions, sound.format, &Keyword<DecoderType>::value);
        if (extension != std::end(kExtensions))
            sound.fileName = sound.label + std::string(extension->text);
        attributes.Read("filename", sound.fileName);
        attributes.Read("loadingflags", kLoadingFlags, sound.loadingFlags);
        attributes.Read("priority", sound.priority);
        sound.loop = ToLower(attributes.Text("loop")).starts_with('y');
        sound.customParams = Split(attributes.Text("customparam"), ",");

        // The copy comes before the sound's own attributes, which then override single settings;
        // the other way round, the group would wipe them out.
        if (!m_data.groups.empty())
            sound.playback = m_data.groups[sound.group].playback;
        ReadPlayback(attributes, sound.playback);
    }

    void ReadEvent(const Attributes& attributes, size_t index)
    {
        SoundPackEvent& event = m_data.events[index];
        attributes.Read("label", event.label);
        attributes.Read("type", kEventTypes, event.type);
        // Unknown labels are left out, so an event can end up with no sounds. A label given twice
        // is added twice, which makes it likelier in a random draw.
        for (const std::string& label : SplitWords(attributes.Text("value"), " ,"))
        {
            if (const int uid = m_data.soundLabels.Find(label); uid >= 0)
                event.sounds.push_back(uid);
            else
                Log(kLogWarning, "Missing sound [%s] from event [%s].\n", label.c_str(), event.label.c_str());
        }

        const auto params = SplitWords(attributes.Text("params"), " ;");
        // "2;50" gives a history of 2 and a chance of 50 percent. The history is capped at the
        // number of sounds actually found, so the sounds must be read first: with one sound, the 2
        // becomes 1.
        if (!params.empty())
            event.noRepeatCount = std::min(std::atoi(params[0].c_str()), static_cast<int>(event.sounds.size()));
        if (params.size() > 1)
            event.probability = std::min(std::atoi(params[1].c_str()), 100);
        if (event.probability == 0)
            Log(kLogWarning, "Playback probability of %s is 0\n", event.label.c_str());

        attributes.Read("cooldownvalue", event.cooldownValue);
        attributes.Read("cooldowntype", kCooldownTypes, event.cooldownType);
        event.customParams = Split(attributes.Text("customparam"), ",");
        // This comes last because the cursor's start depends on the type and on the number of
        // sounds read above.
        event.Reset();
    }

    const TiXmlElement& m_root;
    TnySoundPackXMLInternalData& m_data;
};

}  // namespace

std::optional<TnySoundPackXMLInternalData> TnySoundPackXMLInternalData::Parse(const std::string& text)
{
    if (!IsUtf8Text(text))
    {
        Log(kLogError, "The sound pack is not UTF-8 text.\n");
        return std::nullopt;
    }
    TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* root = document.FirstChildElement("soundpack");
    TnySoundPackXMLInternalData data;
    // The order of the tests keeps a null root from being dereferenced. The reader fills a local,
    // so when it fails midway the half-filled tables are discarded and the caller gets none of
    // them.
    if (document.Error() || !root || !PackReader(*root, data).Read())
        return std::nullopt;
    return data;
}

}  // namespace tny
