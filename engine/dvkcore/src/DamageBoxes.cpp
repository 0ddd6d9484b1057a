// Damage boxes of a frame: merged as they meet, at most a few.
#include "internal/DamageBoxes.h"

#include <algorithm>

namespace dvkcore::internal
{

namespace
{
using SBox = CDamageBoxes::SBox;

bool Meet(const SBox& a, const SBox& b)
{
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

SBox Union(const SBox& a, const SBox& b)
{
    return {std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[2], b[2]), std::max(a[3], b[3])};
}

long long Area(const SBox& b)
{
    return static_cast<long long>(b[2] - b[0]) * (b[3] - b[1]);
}
} // namespace

void CDamageBoxes::MergeAt(int a, int b)
{
    mBoxes[a] = Union(mBoxes[a], mBoxes[b]);
    mBoxes[b] = mBoxes[mCount - 1];
    --mCount;
}

void CDamageBoxes::Add(const SBox& box)
{
    const SBox cut = {std::max(box[0], 0), std::max(box[1], 0), std::min(box[2], mWidth),
                      std::min(box[3], mHeight)};
    if (cut[0] >= cut[2] || cut[1] >= cut[3])
        return;
    mBoxes[mCount++] = cut;
    // A union may meet a third box: merge until no two meet.
    for (bool merged = true; merged;)
    {
        merged = false;
        for (int a = 0; a < mCount && !merged; ++a)
            for (int b = a + 1; b < mCount && !merged; ++b)
                if (Meet(mBoxes[a], mBoxes[b]))
                {
                    MergeAt(a, b);
                    merged = true;
                }
        if (!merged && mCount > kMaxBoxes)
        {
            int bestA = 0, bestB = 1;
            long long bestGrowth = -1;
            for (int a = 0; a < mCount; ++a)
                for (int b = a + 1; b < mCount; ++b)
                {
                    const long long growth =
                        Area(Union(mBoxes[a], mBoxes[b])) - Area(mBoxes[a]) - Area(mBoxes[b]);
                    if (bestGrowth < 0 || growth < bestGrowth)
                    {
                        bestGrowth = growth;
                        bestA = a;
                        bestB = b;
                    }
                }
            MergeAt(bestA, bestB);
            merged = true;
        }
    }
}

long long CDamageBoxes::GetArea() const
{
    long long area = 0;
    for (int i = 0; i < mCount; ++i)
        area += Area(mBoxes[i]);
    return area;
}

long long CDamageBoxes::GetAreaIn(const SBox& box) const
{
    long long area = 0;
    for (int i = 0; i < mCount; ++i)
    {
        const SBox& b = mBoxes[i];
        const SBox cut = {std::max(b[0], box[0]), std::max(b[1], box[1]), std::min(b[2], box[2]),
                          std::min(b[3], box[3])};
        if (cut[0] < cut[2] && cut[1] < cut[3])
            area += Area(cut);
    }
    return area;
}

} // namespace dvkcore::internal
