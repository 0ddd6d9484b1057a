// The object-set registry: loading, unloading, moving and deleting through registered pointer variables.
#include "MemControlDe.h"

#include <dvkcore/DebugLog.h>

#include <gtest/gtest.h>

namespace
{

// Tests CMemControl with fake objects that count their calls and return a preset result. The
// registry is given the pointer variables themselves, not the objects, so it sees an object
// created after registration and sets the variable to null when it deletes one. The tests
// therefore create objects with new and leave the deleting to Release or ReleaseAll. Registered
// variables must outlive their use by the registry.
struct SFakeObject
{
    explicit SFakeObject(int loadResult, int* deletions = nullptr)
        : mLoadResult(loadResult), mDeletions(deletions)
    {
    }
    virtual ~SFakeObject()
    {
        // The counter is optional; tests that do not check deletions pass none.
        if (mDeletions)
            ++*mDeletions;
    }
    int Load(unsigned long flags)
    {
        mLastFlags = flags;
        ++mLoads;
        return mLoadResult;
    }
    // Counts first, then returns the same result as Load, so an object set to 0 fails both ways.
    int UnLoad(unsigned long) { return ++mUnloads, mLoadResult; }
    void SetWorldMatrix3D(const dvkmath::Mat4f& m) { mWorld = m; }

    int mLoadResult;
    // Lives outside the object, so the count can still be read after the deletion.
    int* mDeletions;
    unsigned long mLastFlags = 0;
    int mLoads = 0;
    int mUnloads = 0;
    dvkmath::Mat4f mWorld;
};

// A second object type, to show that one registry holds pointers of different types.
struct SOtherObject : SFakeObject
{
    using SFakeObject::SFakeObject;
};

// Text, level and source must all match, so an unrelated report is not counted.
int CountReports(const std::wstring& message)
{
    int n = 0;
    for (const dvkcore::SLogReport& r : dvkcore::GetLogReports())
        if (r.message == message && r.level == dvkcore::ELogLevel::Error &&
            r.source == L".\\Source\\MemControlDe")
            ++n;
    return n;
}

TEST(MemControlTest, OneFailingObjectStillLetsTheOthersLoadAndGivesZero)
{
    // Reports outlive a single test, so old ones would spoil the exact counts below.
    dvkcore::ClearLogReports();
    SFakeObject* first = new SFakeObject(1);
    SOtherObject* failing = new SOtherObject(0);
    SFakeObject* last = new SFakeObject(1);
    // A null variable is skipped: it adds no error to the count of 1 expected below.
    SFakeObject* absent = nullptr;
    CMemControl registry;
    registry.Register(first);
    registry.Register(absent);
    registry.Register(failing);
    registry.Register(last);

    EXPECT_EQ(registry.Load(11), 0);
    EXPECT_EQ(first->mLoads, 1);
    EXPECT_EQ(failing->mLoads, 1);
    // This object is registered after the failing one, so its load proves the loop does not stop
    // at the first failure.
    EXPECT_EQ(last->mLoads, 1);
    EXPECT_EQ(last->mLastFlags, 11u);
    EXPECT_EQ(CountReports(L"failed texture load"), 1);

    EXPECT_EQ(registry.UnLoad(3), 0);
    EXPECT_EQ(CountReports(L"failed texture unload"), 1);
    EXPECT_EQ(last->mUnloads, 1);
    registry.Release();
}

TEST(MemControlTest, LoadSucceedsWhenEveryObjectLoads)
{
    SFakeObject* a = new SFakeObject(1);
    SFakeObject* none = nullptr;
    CMemControl registry;
    registry.Register(a);
    registry.Register(none);
    EXPECT_EQ(registry.Load(0), 1);
    EXPECT_EQ(registry.UnLoad(0), 1);
    registry.Release();
}

TEST(MemControlTest, ReleaseAllTwiceDeletesEachObjectOnce)
{
    int deletions = 0;
    SFakeObject* a = new SFakeObject(1, &deletions);
    SOtherObject* b = new SOtherObject(1, &deletions);
    CMemControl registry;
    registry.Register(a);
    registry.Register(b);

    registry.ReleaseAll();
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    registry.ReleaseAll();
    EXPECT_EQ(deletions, 2);
    // ReleaseAll keeps the variables registered, now null, so they count as empty slots.
    EXPECT_TRUE(registry.HasEmptySlot());
}

TEST(MemControlTest, HasEmptySlotFollowsTheVariables)
{
    CMemControl registry;
    // With nothing registered there is no slot that could be empty.
    EXPECT_FALSE(registry.HasEmptySlot());

    SFakeObject* a = nullptr;
    registry.Register(a);
    EXPECT_TRUE(registry.HasEmptySlot());
    a = new SFakeObject(1); // the owner creates its object later: the registry sees it through the variable
    EXPECT_FALSE(registry.HasEmptySlot());
    EXPECT_EQ(registry.Load(0), 1);
    EXPECT_EQ(a->mLoads, 1);

    registry.Release();
    EXPECT_EQ(a, nullptr);
    // Unlike ReleaseAll, Release also forgets the variables, which is why no empty slot remains.
    EXPECT_EQ(registry.GetCount(), 0u);
    EXPECT_FALSE(registry.HasEmptySlot());
}

TEST(MemControlTest, SetWorldMatrixReachesEveryExistingObject)
{
    SFakeObject* a = new SFakeObject(1);
    SFakeObject* none = nullptr;
    SOtherObject* b = new SOtherObject(1);
    CMemControl registry;
    registry.Register(a);
    registry.Register(none);
    registry.Register(b);

    dvkmath::Mat4f m = dvkmath::Mat4f::Identity();
    // One distinctive element is enough to recognise this matrix in the objects.
    m.m[3][0] = 5.0f;
    registry.SetWorldMatrix3D(m);
    EXPECT_EQ(a->mWorld.m[3][0], 5.0f);
    // Registered after the null variable, so the gap did not end the pass.
    EXPECT_EQ(b->mWorld.m[3][0], 5.0f);
    registry.Release();
}

} // namespace
