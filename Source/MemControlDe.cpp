// Registry of an owner's engine-object pointers.
#include "MemControlDe.h"

#include <dvkcore/DebugLog.h>

namespace
{

// Runs one operation over a list of slots, each holding closures over an owner's pointer variable.
// Slots whose variable is null are skipped in each walk, so objects may come and go without being
// registered again. Load and UnLoad share CallEach, which reports failures through this function.
void ReportFailure(const wchar_t* message, int line)
{
    dvkcore::InitError(message);
    dvkcore::ErrorAddFileAndLine(L".\\Source\\MemControlDe", line);
    dvkcore::AddDebugError();
}

} // namespace

// The member pointer picks the closure to run; line is the caller's, so the log tells Load from
// UnLoad.
int CMemControl::CallEach(std::function<int(unsigned long)> SSlot::*call, unsigned long flags,
                          const wchar_t* failure, int line)
{
    int result = 1;
    for (SSlot& slot : mSlots)
    {
        if (slot.isEmpty())
            continue;
        if ((slot.*call)(flags) == 0)
        {
            ReportFailure(failure, line);
            result = 0;
        }
    }
    return result;
}

int CMemControl::Load(unsigned long flags)
{
    return CallEach(&SSlot::load, flags, L"failed texture load", __LINE__);
}

int CMemControl::UnLoad(unsigned long flags)
{
    return CallEach(&SSlot::unload, flags, L"failed texture unload", __LINE__);
}

void CMemControl::SetWorldMatrix3D(const dvkmath::Mat4f& matrix)
{
    for (SSlot& slot : mSlots)
        if (!slot.isEmpty())
            slot.setWorld(matrix);
}

void CMemControl::ReleaseAll()
{
    for (SSlot& slot : mSlots)
        if (!slot.isEmpty())
            slot.destroy();
}

bool CMemControl::HasEmptySlot() const
{
    for (const SSlot& slot : mSlots)
        if (slot.isEmpty())
            return true;
    return false;
}

void CMemControl::Release()
{
    ReleaseAll();
    mSlots.clear();
}
