// Registry of an owner's engine-object pointers: loads, unloads, moves and deletes them in one call.
#pragma once

#include <dvkmath/dvkmath.h>

#include <functional>
#include <vector>

class CMemControl
{
  public:
    CMemControl() = default;
    ~CMemControl() = default;
    CMemControl(const CMemControl&) = delete;
    CMemControl& operator=(const CMemControl&) = delete;

    // Registers the owner's pointer variable; the registry only reaches the object through it, so the
    // variable may be null now and set later. T needs Load, UnLoad (flags) and SetWorldMatrix3D (matrix).
    template <class T> void Register(T*& slot)
    {
        T** where = &slot;
        SSlot entry;
        entry.isEmpty = [where] { return *where == nullptr; };
        entry.load = [where](unsigned long flags) { return (*where)->Load(flags); };
        entry.unload = [where](unsigned long flags) { return (*where)->UnLoad(flags); };
        entry.setWorld = [where](const dvkmath::Mat4f& m) { (*where)->SetWorldMatrix3D(m); };
        entry.destroy = [where]
        {
            delete *where;
            *where = nullptr;
        };
        mSlots.push_back(std::move(entry));
    }

    // Each existing object's Load (flags); a failing one is reported and the walk goes on.
    // 1 when every call succeeded, else 0.
    int Load(unsigned long flags);
    int UnLoad(unsigned long flags);
    void SetWorldMatrix3D(const dvkmath::Mat4f& matrix);
    // Deletes each existing object and clears its variable.
    void ReleaseAll();
    // True when some registered variable is null.
    bool HasEmptySlot() const;
    // ReleaseAll, then forgets every registration.
    void Release();

    size_t GetCount() const { return mSlots.size(); }

  private:
    struct SSlot
    {
        std::function<bool()> isEmpty;
        std::function<int(unsigned long)> load;
        std::function<int(unsigned long)> unload;
        std::function<void(const dvkmath::Mat4f&)> setWorld;
        std::function<void()> destroy;
    };

    // Calls `call` (flags) on every existing object; a 0 result is reported with `failure`.
    int CallEach(std::function<int(unsigned long)> SSlot::*call, unsigned long flags, const wchar_t* failure,
                 int line);

    std::vector<SSlot> mSlots;
};
