// The named-action records: the positive form of a negative condition.
#include "Common/Actions.h"

// Maps the five negative conditions that have a positive twin to that twin, so a caller can test
// one form and invert the answer when `negated` is set.
EActionIfName PositiveForm(EActionIfName name, bool& negated)
{
    negated = true;
    switch (name)
    {
    case EActionIfName::NoVisible:
        return EActionIfName::Visible;
    case EActionIfName::NoOpen:
        return EActionIfName::Open;
    case EActionIfName::NoDelete:
        return EActionIfName::Delete;
    case EActionIfName::NoExist:
        return EActionIfName::Exist;
    case EActionIfName::NoUpdate:
        return EActionIfName::Update;
    default:
        // RefNoQual also lands here and comes back unchanged, not negated.
        negated = false;
        return name;
    }
}
