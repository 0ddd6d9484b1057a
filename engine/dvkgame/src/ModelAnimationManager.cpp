// Animation sets: the keyframe file form (Animations > Animation > Cadr) read and checked.
#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/ModelAnimationManager.h>
#include <plat/wstr.h>

namespace dvkgame
{

namespace
{

constexpr const wchar_t* kLogSource = L".\\engine\\dvkgame\\ModelAnimationManager";
constexpr float kZeroTime = 0.01f; // a MinTime of 0 (and the start value) means this

// Reads one named Animation element; false (with a log message) when it is refused.
bool ReadAnimation(const TiXmlElement* element, const std::wstring& path, SAnimationDesc& out)
{
    ReadAttributeUpper(element, "Name", out.name);
    ReadAttributeUpper(element, "FileModel", out.fileModel);
    ReadAttributeUpper(element, "Loop", out.loop);
    ReadAttributeUpper(element, "Blend", out.blend);

    // Both file and minTime live outside the loop, so the values of one Cadr are carried into the
    // reading of the next.
    std::wstring file = out.fileModel;
    float minTime = 0.0f;
    float time = 0.0f;
    bool first = true;
    for (const TiXmlElement* cadr = IterateChildrenElementUpper(element, "Cadr", nullptr); cadr;
         cadr = IterateChildrenElementUpper(element, "Cadr", cadr))
    {
        // MinTime is the wait after its own key, so the previous Cadr's value places this one.
        // MinTimes of 0.5, 0 and 0.2 put the keys at 0, 0.5 and 0.51, with length 0.51 and
        // loopLength 0.71. A negative value moves time back and is normally caught by the order
        // check below.
        if (!first)
            time += minTime > 0.0f ? minTime : (minTime == 0.0f ? kZeroTime : minTime);
        first = false;
        ReadAttributeUpper(cadr, "FileModel", file);
        ReadAttributeUpper(cadr, "MinTime", minTime);
        std::wstring model;
        // A Cadr without a model adds no key, but its MinTime still counts, so it lengthens the
        // wait before the next key.
        if (!ReadAttributeUpper(cadr, "NameModel", model) || model.empty())
            continue;
        // Strictly rising times give every key but the last a positive duration, and the search in
        // CModelAnimation3D::Sample depends on this order.
        if (!out.frames.empty() && time <= out.frames.back().time)
        {
            dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__,
                            L"Animation %s: key %s at time %g is not after the key before it (%s)",
                            out.name.c_str(), model.c_str(), double(time), path.c_str());
            return false;
        }
        SAnimationFrame frame;
        frame.fileModel = file;
        frame.nameModel = model;
        frame.time = time;
        // Only the presence of the attribute counts; its value is not read. Ease uses the flag to
        // slow the motion near this key.
        frame.stop = FindUpper(cadr, "d") != nullptr;
        out.frames.push_back(frame);
    }
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
    // list.
    for (size_t i = 0; i + 1 < out.frames.size(); ++i)
        out.frames[i].duration = out.frames[i + 1].time - out.frames[i].time;
    // This is the time of the last Cadr, even one without a model, so it can lie beyond the last
    // stored key.
    out.length = time;
    out.loopLength = time + (minTime > 0.0f ? minTime : kZeroTime);
    // The last key lasts until the loop closes, which gives a blended loop its time to return to
    // the first key. An animation without keys is still accepted here;
    // CModelAnimation3D::LoadAnimation refuses it.
    if (!out.frames.empty())
        out.frames.back().duration = out.loopLength - out.frames.back().time;
    return true;
}

} // namespace

CModelAnimationManager::CModelAnimationManager(CGameCore* core) : mCore(core) {}

CModelAnimationManager::~CModelAnimationManager() = default;

dvkcore::CRenderSystem* CModelAnimationManager::GetRenderSystem() const
{
    // A render system set on the manager itself wins over the one of the core.
    if (mRender)
        return mRender;
    return mCore ? mCore->GetRender() : nullptr;
}

int CModelAnimationManager::LoadAnimations(const wchar_t* path)
{
    const std::wstring file = path ? path : L"";
    TiXmlDocument doc;
    if (!LoadXmlFile(doc, file))
        return 0; // LoadXmlFile logged it
    const TiXmlElement* root = doc.RootElement();
    // Animations may be the root itself or a direct child of another root.
    if (root && !plat::IEqualsAscii(ValueUtf8(root), L"Animations"))
        root = FirstChildElementUpper(root, "Animations");
    if (!root)
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__, L"No Animations element in %s",
                        file.c_str());
        return 0;
    }

    // All animations are read and checked here first. One refused entry makes the whole file fail
    // with 0, and mAnimations stays as it was.
    std::vector<SAnimationDesc> read;
    for (const TiXmlElement* e = IterateChildrenElementUpper(root, "Animation", nullptr); e;
         e = IterateChildrenElementUpper(root, "Animation", e))
    {
        SAnimationDesc desc;
        if (!ReadAttributeUpper(e, "Name", desc.name) || desc.name.empty())
        {
            // Matches no name, as in the program's own keyframe readers.
            dvkcore::Report(dvkcore::ELogLevel::Warning, kLogSource, __LINE__,
                            L"Animation without Name in %s skipped", file.c_str());
            continue;
        }
        if (!ReadAnimation(e, file, desc))
            return 0;
        read.push_back(std::move(desc));
    }

    // Without a render system the models cannot be looked up, so this check is skipped and a
    // missing model shows up only when the animation is loaded. The pose itself is not used, just
    // the result code.
    if (dvkcore::CRenderSystem* render = GetRenderSystem())
        for (const SAnimationDesc& desc : read)
            for (const SAnimationFrame& frame : desc.frames)
            {
                dvkmath::Mat4f pose;
                if (render->GetMatrixTransform(pose, frame.fileModel.c_str(), frame.nameModel.c_str()) < 0)
                {
                    dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__,
                                    L"Animation %s: model %s not found in %s (%s)", desc.name.c_str(),
                                    frame.nameModel.c_str(), frame.fileModel.c_str(), file.c_str());
                    return 0;
                }
            }

    for (SAnimationDesc& desc : read)
    {
        desc.sourceFile = file;
        // The same file read again (each of its users loads it) gives the same animations: no news.
        const auto known = mAnimations.find(desc.name);
        // Paths are compared without regard to ASCII case, so the same file spelled differently
        // does not count as a replacement.
        if (known != mAnimations.end() && plat::AsciiUpper(std::wstring_view(known->second.sourceFile)) !=
                                              plat::AsciiUpper(std::wstring_view(file)))
            dvkcore::Report(dvkcore::ELogLevel::Warning, kLogSource, __LINE__, L"Animation %s replaced by %s",
                            desc.name.c_str(), file.c_str());
        std::wstring name = desc.name;
        // The last one wins, also for two animations of the same name within one file; that case
        // gives no warning, as both have the same source file.
        mAnimations[name] = std::move(desc);
    }
    return 1;
}

void CModelAnimationManager::Release()
{
    mAnimations.clear();
}

// The pointer refers to the stored entry: Release ends its life, and loading the same name again
// changes what it shows. Null means the name is unknown.
const SAnimationDesc* CModelAnimationManager::Find(const std::wstring& name) const
{
    auto it = mAnimations.find(name);
    return it == mAnimations.end() ? nullptr : &it->second;
}

} // namespace dvkgame
