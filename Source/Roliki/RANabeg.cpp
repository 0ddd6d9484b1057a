// The running crowd.
#include "Roliki/RANabeg.h"

#include "Roliki/RAAnimTransform.h"

#include <dvkcore/XmlAccess.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/crt.h>

#include <string>

namespace
{
// Runs a crowd of figures through a fixed pool of slots. Load fills the lists of models and paths
// from XML; Update advances the running slots and, when the random wait is over, has Spawn give a
// free slot a random model and path. Render poses each running slot's model from its path and
// draws it. Slots hold plain pointers into the two lists, so they must be emptied whenever the
// lists are.
const wchar_t* const kSource = L".\\Source\\Roliki\\RANabeg";
constexpr float kRunTime = 1.0f;
constexpr float kSpawnBase = 0.0f;
constexpr int kMaxFigures = 999;

float Random01()
{
    return float(crt::rand()) / float(crt::kRandMax);
}

// An index of a list of `count` by a draw in [0, 1]; a draw of exactly 1 gives the last entry.
size_t Pick(size_t count)
{
    // The count must not be 0, or count - 1 would wrap round to a huge index; Spawn checks both
    // lists first.
    const size_t i = size_t(Random01() * float(count));
    return i < count ? i : count - 1;
}
} // namespace

CRANabeg::CRANabeg(dvkgame::CGameCore* core) : dvkgame::CBaseGeometryObject(nullptr), mGameCore(core) {}

CRANabeg::~CRANabeg()
{
    ClearModels();
}

void CRANabeg::ClearModels()
{
    // Slots go first, so that none is left pointing at a model or path destroyed below.
    for (SRunner& r : mRunners)
        r = {};
    mModels.clear();
    mPaths.clear();
}

void CRANabeg::Restart()
{
    // With both timers at 0 the next Update spawns at once; figures already running carry on.
    mSpawnTimer = mNextSpawn = mTotal = 0.0f;
}

int CRANabeg::Load(unsigned long flags)
{
    for (auto& m : mModels)
        m->Load(flags);
    return 1;
}

int CRANabeg::UnLoad(unsigned long flags)
{
    for (auto& m : mModels)
        m->UnLoad(flags);
    return 1;
}

int CRANabeg::Load(TiXmlElement* element, const std::wstring& /*file*/, unsigned long flags)
{
    ClearModels();
    ReadAttributeUpper(element, "Start", mStart);
    ReadAttributeUpper(element, "Length", mLength);
    float frames = 0.0f;
    // Frame counts at 30 per second win over the plain values: a kStart of 45 gives 1.5 seconds.
    if (ReadAttributeUpper(element, "kStart", frames))
        mStart = frames / 30.0f;
    if (ReadAttributeUpper(element, "kLength", frames))
        mLength = frames / 30.0f;
    std::wstring modelFile;
    if (!ReadAttributeUpper(element, "File", modelFile))
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kSource, __LINE__, L"RANabeg can't find File attribute");
        return E_FAIL;
    }
    for (int i = 1; i <= kMaxFigures; ++i)
    {
        std::wstring name;
        // Appended, not "m" + ...: GCC 12's optimiser takes that insert for an overlapping copy.
        std::string key = "m";
        key += std::to_string(i);
        // The first missing number ends the list, so with m1 and m3 but no m2, m3 is never read. A
        // figure that fails to load is merely skipped.
        if (!ReadAttributeUpper(element, key.c_str(), name))
            break;
        auto model = std::make_unique<dvkgame::CStaticObject3D>(mGameCore);
        if (model->LoadModel(modelFile, name, flags, 0) == 0)
        {
            dvkcore::Report(dvkcore::ELogLevel::Warning, kSource, __LINE__, L"RANabeg failed load model %s",
                            name.c_str());
            continue;
        }
        mModels.push_back(std::move(model));
    }
    for (TiXmlElement* p = IterateChildrenElementUpper(element, "Path", nullptr); p != nullptr;
         p = IterateChildrenElementUpper(element, "Path", p))
    {
        auto path = std::make_unique<CRAAnimTransform>(nullptr, nullptr);
        if (path->LoadAnimXml(p, 8) < 0)
        {
            dvkcore::Report(dvkcore::ELogLevel::Warning, kSource, __LINE__, L"RANabeg can't load path");
            continue;
        }
        mPaths.push_back(std::move(path));
    }
    for (SRunner& r : mRunners)
        r = {};
    return 0;
}

void CRANabeg::Spawn()
{
    // The wait is redrawn before a slot is sought, so a spawn that finds no free slot is dropped
    // and not retried on the next step.
    mSpawnTimer = 0.0f;
    mNextSpawn = kSpawnBase + Random01();
    for (SRunner& r : mRunners)
    {
        if (r.progress <= 1.0f)
            continue;
        if (mModels.empty() || mPaths.empty())
            return;
        r.progress = 0.0f;
        r.model = mModels[Pick(mModels.size())].get();
        r.path = mPaths[Pick(mPaths.size())].get();
        return;
    }
}

int CRANabeg::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    mTotal += dt;
    mSpawnTimer += dt;
    // One call starts at most one figure, however large dt is.
    if (mNextSpawn <= mSpawnTimer)
        Spawn();
    // A figure spawned just above already gets this step: with dt 0.1 it is first drawn at
    // progress 0.1.
    for (SRunner& r : mRunners)
        if (r.progress <= 1.0f)
            r.progress += dt / kRunTime;
    return 0;
}

void CRANabeg::Render()
{
    for (SRunner& r : mRunners)
    {
        // Spawn sets model and path together, so a model that isn't null means the path is there
        // too.
        if (r.progress > 1.0f || r.model == nullptr)
            continue;
        // Several slots may share one model, so the pose has to be set right before each draw.
        r.model->SetLocationMatrix3D(r.path->MatrixAt(r.progress));
        r.model->Render();
    }
}

void CRANabeg::SetPosition3D(const dvkmath::Vec3f& position)
{
    CBaseGeometryObject::SetPosition3D(position);
    for (auto& m : mModels)
        m->SetPosition3D(position);
}

void CRANabeg::SetWorldMatrix3D(const dvkmath::Mat4f& world)
{
    CBaseGeometryObject::SetWorldMatrix3D(world);
    for (auto& m : mModels)
        m->SetWorldMatrix3D(world);
}

void CRANabeg::SetLocationMatrix3D(const dvkmath::Mat4f& location)
{
    CBaseGeometryObject::SetLocationMatrix3D(location);
    // For a running figure this lasts only until Render, which sets the path's matrix instead.
    for (auto& m : mModels)
        m->SetLocationMatrix3D(location);
}
