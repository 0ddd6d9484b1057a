// The screen points of the demo's two hidden-object rooms (the storeroom Back_005 of the first episode,
// the vestry Back_051 of the second) and the scripts that find everything in them, for the end-to-end
// runs that pass through them.
#pragma once

#include <string>
#include <vector>

namespace dvktest
{

// The second room's door to the storeroom, the storeroom's door back; the garden's cloister walk to the
// vestry, the vestry's arch back.
inline constexpr const char* kStoreDoor = "495 360";
inline constexpr const char* kStoreExit = "58 340";
inline constexpr const char* kWalk = "734 383";
inline constexpr const char* kVestryExit = "60 375";

struct SFindPoint
{
    const char* name; // the scene object
    const char* at;   // where it is clicked: a part of it no prop covers
};

// In the order the scripts click them; the map's and the tools' pieces last.
inline const std::vector<SFindPoint> kStoreroomFinds = {
    {"Thimble", "207 159"},  {"Bell", "214 271"},   {"Pipe", "275 399"},     {"Spectacles", "486 367"},
    {"Brush", "569 350"},    {"Ring", "649 416"},   {"Scissors", "735 413"}, {"Compass", "489 217"},
    {"Hourglass", "974 87"}, {"Spoon", "550 602"},  {"Button", "810 615"},   {"Dice", "931 545"},
    {"Map_01", "899 317"},   {"Map_02", "308 606"}, {"Map_03", "328 140"},
};
inline const std::vector<SFindPoint> kVestryFinds = {
    {"Rosary", "318 322"},   {"Quill", "430 330"},     {"Inkpot", "483 332"},   {"Seal", "708 389"},
    {"Snuffer", "873 411"},  {"Medallion", "958 483"}, {"Stub", "188 107"},     {"Prayerbook", "326 552"},
    {"Oldkey", "80 548"},    {"Handbell", "763 408"},  {"Scroll", "445 551"},   {"Spool", "169 459"},
    {"Tools_01", "626 608"}, {"Tools_02", "253 260"},  {"Tools_03", "974 411"},
};
// The items on the find strip: each thing, then the map or the tools.
inline const std::vector<const wchar_t*> kStoreroomItems = {
    L"Thimble", L"Bell",      L"Pipe",  L"Spectacles", L"Brush", L"Ring", L"Scissors",
    L"Compass", L"Hourglass", L"Spoon", L"Button",     L"Dice",  L"Map"};
inline const std::vector<const wchar_t*> kVestryItems = {
    L"Rosary",     L"Quill",  L"Inkpot",   L"Seal",   L"Snuffer", L"Medallion", L"Stub",
    L"Prayerbook", L"Oldkey", L"Handbell", L"Scroll", L"Spool",   L"Tools"};

// A click script from frame `from`: the finds `first` up to (not including) `last` of `finds`, each
// `every` frames after the one before.
inline std::string FindScript(const std::vector<SFindPoint>& finds, int from, int every, size_t first,
                              size_t last)
{
    std::string script;
    for (size_t i = first; i < last && i < finds.size(); ++i)
        script += std::to_string(from + int(i - first) * every) + " click left " + finds[i].at + "\n";
    return script;
}

} // namespace dvktest
