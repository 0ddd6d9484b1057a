// The parts of a frame that differ from the frame before: a few disjoint boxes of pixels.
#pragma once

#include <array>

namespace dvkcore::internal
{

class CDamageBoxes
{
  public:
    using SBox = std::array<int, 4>; // x0, y0, x1, y1 (the ends excluded)
    static constexpr int kMaxBoxes = 4;

    CDamageBoxes(int width, int height) : mWidth(width), mHeight(height) {}
    // Takes in `box`, cut to the frame; an empty box adds nothing. Boxes that meet are merged, and past
    // kMaxBoxes the two whose union grows least, so the boxes never overlap.
    void Add(const SBox& box);
    void AddAll() { Add({0, 0, mWidth, mHeight}); }
    int GetCount() const { return mCount; }
    const SBox& GetBox(int i) const { return mBoxes[i]; }
    long long GetArea() const;
    // The pixels of `box` inside the boxes.
    long long GetAreaIn(const SBox& box) const;
    long long GetFrameArea() const { return static_cast<long long>(mWidth) * mHeight; }

  private:
    int mWidth, mHeight;
    int mCount = 0;
    std::array<SBox, kMaxBoxes + 1> mBoxes{};
    void MergeAt(int a, int b);
};

} // namespace dvkcore::internal
