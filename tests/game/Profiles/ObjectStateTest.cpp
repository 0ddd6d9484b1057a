// The object-state record: saved marks, flag bits, the kind nibble and the 128-byte form.
#include "Profiles/ObjectState.h"

#include "ProfileBytes.h"
#include "Profiles/BinaryStream.h"

#include <gtest/gtest.h>

using namespace profbytes;

// Checks the mask and flags words that record one object's saved properties, and the fixed record
// they are written to. A setter raises a mask bit to say the property is saved and stores its
// value apart, so a getter can tell a saved zero from nothing saved; in the second case it returns
// false and leaves its output alone. Clearing undoes both parts. The later cases send the record
// through BinaryWriter and BinaryReader, with cut names and streams that end early.
TEST(ObjectState, DefaultRecordAnswersFalseAndLeavesOutputs)
{
    const SObjectState state;
    int32_t i = 77;
    float f = 7.5f;
    dvkmath::Vec3f p(1, 2, 3);
    EXPECT_FALSE(state.GetVisible(&i));
    EXPECT_FALSE(state.GetPickable(&i));
    EXPECT_FALSE(state.GetUpdate(&i));
    EXPECT_FALSE(state.GetRender2D(&i));
    EXPECT_FALSE(state.GetTopRender(&i));
    EXPECT_FALSE(state.GetKind(&i));
    EXPECT_FALSE(state.GetInt(&i));
    EXPECT_FALSE(state.GetFloat(&f));
    EXPECT_FALSE(state.GetPosition(&p));
    EXPECT_EQ(i, 77);
    EXPECT_EQ(f, 7.5f);
    EXPECT_EQ(p, dvkmath::Vec3f(1, 2, 3));
}

TEST(ObjectState, BooleanPropertiesReadBackTheirFlagBit)
{
    struct Case
    {
        void (SObjectState::*set)(int32_t);
        bool (SObjectState::*get)(int32_t*) const;
        void (SObjectState::*clear)();
        uint32_t mask;
        int32_t flag;
    };
    const Case cases[] = {
        {&SObjectState::SetVisible, &SObjectState::GetVisible, &SObjectState::ClearVisible, 0x1, 1},
        {&SObjectState::SetPickable, &SObjectState::GetPickable, &SObjectState::ClearPickable, 0x2, 2},
        {&SObjectState::SetUpdate, &SObjectState::GetUpdate, &SObjectState::ClearUpdate, 0x8, 4},
        {&SObjectState::SetRender2D, &SObjectState::GetRender2D, &SObjectState::ClearRender2D, 0x80, 8},
        {&SObjectState::SetTopRender, &SObjectState::GetTopRender, &SObjectState::ClearTopRender, 0x100, 16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mask);
        SObjectState state;
        (state.*c.set)(1);
        int32_t out = -1;
        EXPECT_TRUE((state.*c.get)(&out));
        // A getter returns the flag bit itself: render 2D reads back as 8, so the output is to be
        // tested against zero, not against 1.
        EXPECT_EQ(out, c.flag);
        EXPECT_EQ(state.mMask, c.mask);
        EXPECT_EQ(state.mFlags, static_cast<uint32_t>(c.flag));

        (state.*c.set)(0); // saved as false is still saved
        out = -1;
        EXPECT_TRUE((state.*c.get)(&out));
        EXPECT_EQ(out, 0);

        (state.*c.set)(5);
        (state.*c.clear)();
        // 5 has bits 1 and 4 set, so a setter that stored the number itself could leave a stray
        // bit behind after the clear.
        EXPECT_EQ(state.mMask, 0u);
        EXPECT_EQ(state.mFlags, 0u);
        EXPECT_FALSE((state.*c.get)(&out));
    }
}

TEST(ObjectState, KindKeepsTheLowFlagsAndOnlyFourBits)
{
    SObjectState state;
    state.SetVisible(1);
    state.SetPickable(1);
    state.SetKind(3);
    int32_t kind = 0;
    EXPECT_TRUE(state.GetKind(&kind));
    EXPECT_EQ(kind, 3);
    // Kind sits in the top four bits: 3 << 28 is 0x30000000, and the visible and pickable bits add
    // 3.
    EXPECT_EQ(state.mFlags, 0x30000003u);

    // 19 is 0x13; its low four bits are 3 and the rest is dropped.
    state.SetKind(19);
    EXPECT_TRUE(state.GetKind(&kind));
    EXPECT_EQ(kind, 3);

    state.SetKind(15);
    EXPECT_TRUE(state.GetKind(&kind));
    EXPECT_EQ(kind, 15); // read as unsigned, never negative

    state.ClearKind();
    EXPECT_EQ(state.mFlags, 0x3u);
    EXPECT_EQ(state.mMask, 0x3u);
}

TEST(ObjectState, ValuesClearToZero)
{
    SObjectState state;
    state.SetInt(-4);
    state.SetFloat(2.5f);
    state.SetPosition({1, 2, 3});
    EXPECT_EQ(state.mMask, 0x10u | 0x40u | 0x4u);
    state.ClearInt();
    state.ClearFloat();
    state.ClearPosition();
    EXPECT_EQ(state.mMask, 0u);
    EXPECT_EQ(state.mInt, 0);
    EXPECT_EQ(state.mFloat, 0.0f);
    EXPECT_EQ(state.mPosition, dvkmath::Vec3f());
}

TEST(ObjectState, FileFormIsByteExact)
{
    SObjectState state;
    state.mName = L"door";
    state.SetVisible(1);
    state.SetKind(3);
    state.SetInt(-2);
    state.SetFloat(0.5f);
    state.SetPosition({1.0f, -2.0f, 3.5f});

    std::string bytes;
    BinaryWriter out(bytes);
    ASSERT_TRUE(state.Write(out));
    // The name takes 50 UTF-16 units, or 100 bytes, and seven four-byte values make it 128. Mask
    // 0x75 is 0x1 for visible, 0x20 for kind and 0x54 for the int, float and position together.
    const std::string expected = Text("door", 50) + I32(0x75) + I32(0x30000001) + I32(-2) + F32(0.5f) +
                                 F32(1.0f) + F32(-2.0f) + F32(3.5f);
    EXPECT_EQ(bytes, expected);
    ASSERT_EQ(bytes.size(), SObjectState::kFileSize);

    SObjectState back;
    BinaryReader in(bytes);
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.mName, L"door");
    EXPECT_EQ(back.mMask, state.mMask);
    EXPECT_EQ(back.mFlags, state.mFlags);
    EXPECT_EQ(back.mInt, -2);
    EXPECT_EQ(back.mFloat, 0.5f);
    EXPECT_EQ(back.mPosition, state.mPosition);
}

TEST(ObjectState, LongNameKeepsItsTerminator)
{
    SObjectState state;
    state.mName = std::wstring(60, L'x');
    std::string bytes;
    BinaryWriter out(bytes);
    ASSERT_TRUE(state.Write(out));
    // The last unit of the field stays zero, so 49 of the 60 letters fit.
    EXPECT_EQ(bytes.substr(98, 2), std::string(2, '\0'));
    SObjectState back;
    BinaryReader in(bytes);
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.mName, std::wstring(49, L'x'));
}

TEST(ObjectState, ShortReadKeepsTheUnreadMembers)
{
    const std::string bytes = Text("lamp", 50) + I32(0x1) + I32(0x1) + I32(9); // cut before the float
    SObjectState state;
    state.mFloat = 4.0f;
    BinaryReader in(bytes);
    // The 112 bytes end after the int. Read fails there but has already stored the name and the
    // int, so a false result does not mean an unchanged object.
    EXPECT_FALSE(state.Read(in));
    EXPECT_EQ(state.mName, L"lamp");
    EXPECT_EQ(state.mInt, 9);
    EXPECT_EQ(state.mFloat, 4.0f);
}

TEST(ObjectState, ShortWriteFails)
{
    SObjectState state;
    state.mName = L"a";
    // The limits stop the writer at once, right after the name, and one byte short of the full
    // record.
    for (size_t limit : {size_t(0), size_t(100), size_t(127)})
    {
        std::string bytes;
        BinaryWriter out(bytes, limit);
        EXPECT_FALSE(state.Write(out)) << limit;
        EXPECT_LE(bytes.size(), limit);
    }
}
