// The saved state of one named scene object: the properties the story changed, each with a "saved" mark.
#pragma once

#include <dvkmath/dvkmath.h>

#include <cstdint>
#include <string>

class BinaryWriter;
class BinaryReader;

struct SObjectState
{
    // Mask bits: which properties hold a saved value.
    static constexpr uint32_t kMaskVisible = 0x1;
    static constexpr uint32_t kMaskPickable = 0x2;
    static constexpr uint32_t kMaskPosition = 0x4;
    static constexpr uint32_t kMaskUpdate = 0x8;
    static constexpr uint32_t kMaskInt = 0x10;
    static constexpr uint32_t kMaskKind = 0x20;
    static constexpr uint32_t kMaskFloat = 0x40;
    static constexpr uint32_t kMaskRender2D = 0x80;
    static constexpr uint32_t kMaskTopRender = 0x100;

    // Flag bits: the values of the boolean properties; the kind lives in bits 28-31.
    static constexpr uint32_t kFlagVisible = 0x1;
    static constexpr uint32_t kFlagPickable = 0x2;
    static constexpr uint32_t kFlagUpdate = 0x4;
    static constexpr uint32_t kFlagRender2D = 0x8;
    static constexpr uint32_t kFlagTopRender = 0x10;
    static constexpr int kKindShift = 28;
    static constexpr uint32_t kKindBits = 0xF0000000u;

    static constexpr size_t kNameUnits = 50;
    static constexpr size_t kFileSize = 128;

    std::wstring mName;
    uint32_t mMask = 0;
    uint32_t mFlags = 0;
    int32_t mInt = 0;
    float mFloat = 0.0f;
    dvkmath::Vec3f mPosition;

    void SetVisible(int32_t flag) { SetFlag(kMaskVisible, kFlagVisible, flag); }
    void SetPickable(int32_t flag) { SetFlag(kMaskPickable, kFlagPickable, flag); }
    void SetUpdate(int32_t flag) { SetFlag(kMaskUpdate, kFlagUpdate, flag); }
    void SetRender2D(int32_t flag) { SetFlag(kMaskRender2D, kFlagRender2D, flag); }
    void SetTopRender(int32_t flag) { SetFlag(kMaskTopRender, kFlagTopRender, flag); }
    // Only the low four bits of the kind survive.
    void SetKind(int32_t kind);
    void SetInt(int32_t value);
    void SetFloat(float value);
    void SetPosition(const dvkmath::Vec3f& position);

    // Getters: false with `out` untouched when the property was never saved. The boolean ones write the
    // masked flag bit itself (pickable reads 2, update 4, render 2D 8, top render 16).
    bool GetVisible(int32_t* out) const { return GetFlag(kMaskVisible, kFlagVisible, out); }
    bool GetPickable(int32_t* out) const { return GetFlag(kMaskPickable, kFlagPickable, out); }
    bool GetUpdate(int32_t* out) const { return GetFlag(kMaskUpdate, kFlagUpdate, out); }
    bool GetRender2D(int32_t* out) const { return GetFlag(kMaskRender2D, kFlagRender2D, out); }
    bool GetTopRender(int32_t* out) const { return GetFlag(kMaskTopRender, kFlagTopRender, out); }
    bool GetKind(int32_t* out) const;
    bool GetInt(int32_t* out) const;
    bool GetFloat(float* out) const;
    bool GetPosition(dvkmath::Vec3f* out) const;

    void ClearVisible() { ClearFlag(kMaskVisible, kFlagVisible); }
    void ClearPickable() { ClearFlag(kMaskPickable, kFlagPickable); }
    void ClearUpdate() { ClearFlag(kMaskUpdate, kFlagUpdate); }
    void ClearRender2D() { ClearFlag(kMaskRender2D, kFlagRender2D); }
    void ClearTopRender() { ClearFlag(kMaskTopRender, kFlagTopRender); }
    void ClearKind();
    void ClearInt();
    void ClearFloat();
    void ClearPosition();

    // The 128-byte file form; false at the first part that cannot be written or read.
    bool Write(BinaryWriter& out) const;
    bool Read(BinaryReader& in);

  private:
    void SetFlag(uint32_t mask, uint32_t flag, int32_t value);
    bool GetFlag(uint32_t mask, uint32_t flag, int32_t* out) const;
    void ClearFlag(uint32_t mask, uint32_t flag);
};
