/*
 * Takes a snapshot of one directory through the framework's iterator and sorts it, so that an
 * index keeps its meaning for the life of the list.
 */
#include "ombrel/io/CDravoFileList.h"

#include "dravo/file/DirIterator.h"

#include <algorithm>
#include <strings.h>

namespace ombrel::io
{

CDravoFileList::CDravoFileList(const std::string& directory)
{
    using dravo::DirIterator;
    DirIterator iterator;
    for (bool found = iterator.First(directory, DirIterator::kListDirectories | DirIterator::kListFiles); found;
         found = iterator.Next())
    {
        const DirIterator::Entry& entry = iterator.GetEntry();
        m_entries.push_back({entry.name, entry.path, entry.size, entry.isDirectory});
    }

    // Names are compared only within one kind, so directory "b" comes before file "A.txt".
    std::sort(m_entries.begin(), m_entries.end(), [](const SFileEntry& a, const SFileEntry& b) {
        return a.isDirectory != b.isDirectory ? a.isDirectory : strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
    });
}

}  // namespace ombrel::io
