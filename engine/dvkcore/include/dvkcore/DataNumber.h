// Numbers from data (attributes, shot files, boards, profiles, saved floats) that become indices, counts,
// sizes or loop bounds: limited to their range before any float-to-int conversion, with one warning wording
// ("Bad <name> = <value> in <file>, used <value>") naming the file and the attribute.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TiXmlElement;

namespace dvkcore
{

// Where a data number was read: the reporting source and line, the data file (empty when the site does not
// know it) and the attribute or saved field.
struct SNumberSite
{
    const wchar_t* source;
    int line;
    std::wstring file;
    std::wstring name;
};

// The site of attribute `name` of `element`, the file taken from the element's document.
SNumberSite AttributeSite(const wchar_t* source, int line, const TiXmlElement* element, const char* name);

// Logs the warning of a refused or clamped number: its value as read and the value used instead.
void WarnBadNumber(const SNumberSite& site, double value, double used);

// `value` limited to [lo, hi]: NaN becomes `nanValue`, infinities and other values outside the nearest bound;
// either is warned about. A value in range comes back unchanged and silently.
float LimitNumber(float value, float lo, float hi, float nanValue, const SNumberSite& site);

// `value` as an int limited to [lo, hi] (NaN to `nanValue`), warned about as LimitNumber; the conversion
// happens only once the value is in range.
int LimitCount(double value, int lo, int hi, int nanValue, const SNumberSite& site);

// Reads a float or an int attribute limited as above; false when absent (`out` keeps what it held).
bool ReadLimited(const TiXmlElement* element, const char* name, float& out, float lo, float hi,
                 float nanValue, const wchar_t* source, int line);
bool ReadLimited(const TiXmlElement* element, const char* name, int& out, int lo, int hi,
                 const wchar_t* source, int line);

// The index floor(x) mod n in [0, n), for a position that may run far past the sequence; 0 for a
// non-finite x or an empty sequence.
int FloorIndex(double x, int n);

// `count` x `each` as a buffer size in bytes; false (and `bytes` 0) when it does not fit 32 bits.
bool BufferBytes(int64_t count, int64_t each, uint32_t& bytes);

} // namespace dvkcore
