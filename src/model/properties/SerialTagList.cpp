/*
 * Keeps a port's tags as a flat vector in which a head is directly followed by its continuation
 * entries. AppendRun builds such a run and RemoveTagRun takes one out, while the other edits touch
 * a single entry and leave its neighbours alone. Entries are found by address, not by content.
 */
#include "SerialTagList.h"

CSerialTagSetting* CSerialTagList::GetAt(int position) const
{
    if (position < 0 || position >= GetCount())
        return nullptr;
    return m_tags[static_cast<size_t>(position)].get();
}

int CSerialTagList::FindIntIndex(const CSerialTagSetting* entry) const
{
    if (!entry)
        return -1;
    for (size_t i = 0; i < m_tags.size(); ++i) {
        if (m_tags[i].get() == entry)
            return static_cast<int>(i);
    }
    return -1;
}

void CSerialTagList::Append(std::unique_ptr<CSerialTagSetting> entry)
{
    if (entry)
        m_tags.push_back(std::move(entry));
}

void CSerialTagList::AppendRun(std::unique_ptr<CSerialTagSetting> head)
{
    if (!head)
        return;
    // This reference is taken before the move empties head, and it stays good because vector
    // growth moves the pointers, not the tag.
    const CSerialTagSetting& source = *head;
    m_tags.push_back(std::move(head));
    // Length 3 adds k = 1 and 2; Length 1 or less adds the head alone.
    for (int k = 1; k < source.Length; ++k)
        m_tags.push_back(source.MakeContinuation(k));
}

bool CSerialTagList::InsertTagAt(int position, std::unique_ptr<CSerialTagSetting> entry)
{
    if (!entry || position < 0 || position > GetCount())
        return false;
    m_tags.insert(m_tags.begin() + position, std::move(entry));
    return true;
}

void CSerialTagList::RemoveTag(const CSerialTagSetting* entry)
{
    const int position = FindIntIndex(entry);
    if (position >= 0)
        m_tags.erase(m_tags.begin() + position);
}

void CSerialTagList::RemoveTagRun(const CSerialTagSetting* entry)
{
    const int position = FindIntIndex(entry);
    if (position < 0)
        return;
    auto first = m_tags.begin() + position;
    auto last = first + 1;
    // The run ends at the next head or the end of the list. Started on a continuation entry, it
    // removes from there on and keeps the head.
    while (last != m_tags.end() && (*last)->IsHead == 0)
        ++last;
    m_tags.erase(first, last);
}
