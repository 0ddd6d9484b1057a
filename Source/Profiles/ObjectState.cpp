// The saved state of one named scene object: the properties the story changed, each with a "saved" mark.
#include "Profiles/ObjectState.h"

#include "Profiles/BinaryStream.h"

// Keeps optional properties of an object, with mMask recording which of them hold a value.
// Booleans and the kind share mFlags, while the other properties have fields of their own. Setters
// raise the mask bit, getters test it first, and the Clear methods lower it and zero the value.
// Mask and flag bits are numbered separately, so both are passed in: update is 0x8 in the mask but
// 0x4 in the flags.
void SObjectState::SetFlag(uint32_t mask, uint32_t flag, int32_t value)
{
    mMask |= mask;
    if (value != 0)
        mFlags |= flag;
    else
        mFlags &= ~flag;
}

bool SObjectState::GetFlag(uint32_t mask, uint32_t flag, int32_t* out) const
{
    if (!(mMask & mask))
        return false;
    // A null out is allowed, for callers that only ask whether a value was saved.
    if (out)
        *out = static_cast<int32_t>(mFlags & flag);
    return true;
}

void SObjectState::ClearFlag(uint32_t mask, uint32_t flag)
{
    mMask &= ~mask;
    mFlags &= ~flag;
}

void SObjectState::SetKind(int32_t kind)
{
    mMask |= kMaskKind;
    // The old kind is wiped first, or its bits would mix with the new ones. A kind of 0x13 loses
    // its upper bit in the shift and is kept as 3.
    mFlags = (mFlags & ~kKindBits) | (static_cast<uint32_t>(kind) << kKindShift);
}

void SObjectState::SetInt(int32_t value)
{
    mMask |= kMaskInt;
    mInt = value;
}

void SObjectState::SetFloat(float value)
{
    mMask |= kMaskFloat;
    mFloat = value;
}

void SObjectState::SetPosition(const dvkmath::Vec3f& position)
{
    mMask |= kMaskPosition;
    mPosition = position;
}

bool SObjectState::GetKind(int32_t* out) const
{
    if (!(mMask & kMaskKind))
        return false;
    if (out)
        *out = static_cast<int32_t>(mFlags >> kKindShift);
    return true;
}

bool SObjectState::GetInt(int32_t* out) const
{
    if (!(mMask & kMaskInt))
        return false;
    if (out)
        *out = mInt;
    return true;
}

bool SObjectState::GetFloat(float* out) const
{
    if (!(mMask & kMaskFloat))
        return false;
    if (out)
        *out = mFloat;
    return true;
}

bool SObjectState::GetPosition(dvkmath::Vec3f* out) const
{
    if (!(mMask & kMaskPosition))
        return false;
    if (out)
        *out = mPosition;
    return true;
}

void SObjectState::ClearKind()
{
    mMask &= ~kMaskKind;
    mFlags &= ~kKindBits;
}

void SObjectState::ClearInt()
{
    mMask &= ~kMaskInt;
    mInt = 0;
}

void SObjectState::ClearFloat()
{
    mMask &= ~kMaskFloat;
    mFloat = 0.0f;
}

void SObjectState::ClearPosition()
{
    mMask &= ~kMaskPosition;
    mPosition = dvkmath::Vec3f();
}

bool SObjectState::Write(BinaryWriter& out) const
{
    // The size is 100 bytes of name, four 4-byte values and 12 bytes of position, 128 in all.
    // Unsaved properties are written too, which keeps the size fixed.
    return out.Name(mName, kNameUnits) && out.UInt32(mMask) && out.UInt32(mFlags) && out.Int32(mInt) &&
           out.Float(mFloat) && out.Vec3(mPosition);
}

bool SObjectState::Read(BinaryReader& in)
{
    // Fields read before a failure keep their new values.
    return in.Name(mName, kNameUnits) && in.UInt32(mMask) && in.UInt32(mFlags) && in.Int32(mInt) &&
           in.Float(mFloat) && in.Vec3(mPosition);
}
