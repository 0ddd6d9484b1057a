// Shared pieces of the nested save forms: the name width of the episode state, counted lists and maps.
#pragma once

#include "Profiles/BinaryStream.h"

#include <plat/wstr.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// Names in the episode state's forms are 50-unit fields.
inline constexpr size_t kSaveNameUnits = 50;
// The longest name such a field keeps whole (its last unit is the terminator's): action keys, object
// names and the names of the episode state.
inline constexpr size_t kSaveNameKeptUnits = kSaveNameUnits - 1;

// Whether a name comes back cut from a field that keeps `units` UTF-16 units of it.
inline bool IsCutWhenSaved(std::wstring_view name, size_t units)
{
    return plat::Utf16Length(name) > units;
}

// Reads an int32 count, then calls `readOne` that many times; a count of 0 or below reads nothing.
// Nothing is reserved for the count, so a damaged one ends at the end of the data, in false.
template <class ReadOne> bool ReadCount(BinaryReader& in, ReadOne readOne)
{
    int32_t count = 0;
    if (!in.Int32(count))
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (!readOne())
            return false;
    return true;
}

// A list of records with their own Write and Read: count, then the records in order.
template <class List> bool WriteList(BinaryWriter& out, const List& list)
{
    if (!out.Int32(static_cast<int32_t>(list.size())))
        return false;
    for (const auto& item : list)
        if (!item.Write(out))
            return false;
    return true;
}

template <class List> bool ReadList(BinaryReader& in, List& list)
{
    list.clear();
    return ReadCount(in,
                     [&]
                     {
                         typename List::value_type item;
                         if (!item.Read(in))
                             return false;
                         list.push_back(std::move(item));
                         return true;
                     });
}

// A map: count, then per entry in key order its name (a terminated field of `units`) and its value.
template <class Map, class WriteValue>
bool WriteNamedMap(BinaryWriter& out, const Map& map, size_t units, WriteValue writeValue)
{
    if (!out.Int32(static_cast<int32_t>(map.size())))
        return false;
    for (const auto& [name, value] : map)
        if (!out.Name(name, units) || !writeValue(value))
            return false;
    return true;
}

// Reads into a map (emptied first); the first entry of a name wins.
template <class Map, class ReadValue>
bool ReadNamedMap(BinaryReader& in, Map& map, size_t units, ReadValue readValue)
{
    map.clear();
    return ReadCount(in,
                     [&]
                     {
                         std::wstring name;
                         typename Map::mapped_type value{};
                         if (!in.Name(name, units) || !readValue(value))
                             return false;
                         map.try_emplace(std::move(name), std::move(value));
                         return true;
                     });
}
