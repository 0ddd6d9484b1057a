// Data numbers limited to their range before they become indices, counts or sizes.
#include <dvkcore/DataNumber.h>
#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace dvkcore
{

SNumberSite AttributeSite(const wchar_t* source, int line, const TiXmlElement* element, const char* name)
{
    const std::string_view n(name ? name : "");
    return {source, line, XmlFileOf(element), std::wstring(n.begin(), n.end())};
}

void WarnBadNumber(const SNumberSite& site, double value, double used)
{
    if (site.file.empty())
        Report(ELogLevel::Warning, site.source, site.line, L"Bad %s = %g, used %g", site.name.c_str(), value,
               used);
    else
        Report(ELogLevel::Warning, site.source, site.line, L"Bad %s = %g in %s, used %g", site.name.c_str(),
               value, site.file.c_str(), used);
}

float LimitNumber(float value, float lo, float hi, float nanValue, const SNumberSite& site)
{
    if (value >= lo && value <= hi)
        return value;
    const float used = std::isnan(value) ? nanValue : value < lo ? lo : hi;
    WarnBadNumber(site, double(value), double(used));
    return used;
}

int LimitCount(double value, int lo, int hi, int nanValue, const SNumberSite& site)
{
    if (value >= double(lo) && value <= double(hi))
        return int(value);
    const int used = std::isnan(value) ? nanValue : value < double(lo) ? lo : hi;
    WarnBadNumber(site, value, double(used));
    return used;
}

bool ReadLimited(const TiXmlElement* element, const char* name, float& out, float lo, float hi,
                 float nanValue, const wchar_t* source, int line)
{
    float read = out;
    if (!ReadAttributeUpper(element, name, read))
        return false;
    if (read >= lo && read <= hi)
        out = read;
    else
        out = LimitNumber(read, lo, hi, nanValue, AttributeSite(source, line, element, name));
    return true;
}

bool ReadLimited(const TiXmlElement* element, const char* name, int& out, int lo, int hi,
                 const wchar_t* source, int line)
{
    int read = out;
    if (!ReadAttributeUpper(element, name, read))
        return false;
    if (read >= lo && read <= hi)
        out = read;
    else
        out = LimitCount(double(read), lo, hi, lo, AttributeSite(source, line, element, name));
    return true;
}

int FloorIndex(double x, int n)
{
    if (n <= 0 || !std::isfinite(x))
        return 0;
    double r = std::fmod(std::floor(x), double(n));
    if (r < 0.0)
        r += double(n);
    // fmod is exact, so r lies in [0, n); the guard keeps a rounding of the addition inside.
    return r >= double(n) ? 0 : int(r);
}

bool BufferBytes(int64_t count, int64_t each, uint32_t& bytes)
{
    bytes = 0;
    int64_t product = 0;
    if (count < 0 || each < 0 || __builtin_mul_overflow(count, each, &product) ||
        product > int64_t(std::numeric_limits<uint32_t>::max()))
        return false;
    bytes = uint32_t(product);
    return true;
}

} // namespace dvkcore
