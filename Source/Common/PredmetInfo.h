// The item records of predmets.xml: inventory ("push", "free") items and hidden-object ("find") items.
#pragma once

#include <dvkcore/Mesh.h>
#include <plat/wstr.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SPredmetInfo
{
    dvkcore::CMesh model;       // the first model of the item's model file
    std::wstring TextPanel;     // resolved panel text
    std::wstring TextLevelHint; // resolved level-hint text
    std::wstring KeyTextTips;   // text key of the tip, not resolved
    int32_t Count = 0;          // how many the player gets
};

struct SFindPredmetInfo
{
    int32_t count = 0;                  // copies to find; 0 for an item made of pieces
    std::vector<dvkcore::CMesh> pieces; // piece models in piece order
    dvkcore::CMesh model;               // the whole item, model "F_" + name
    std::wstring TextPanel;             // resolved panel text
};

// The story's item tables by item name, in UTF-16 code-unit order.
using PredmetTable = std::map<std::wstring, SPredmetInfo, plat::Utf16LessFn>;
using FindPredmetTable = std::map<std::wstring, SFindPredmetInfo, plat::Utf16LessFn>;
