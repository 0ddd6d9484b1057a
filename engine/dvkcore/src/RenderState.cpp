// Direct3D 9 defaults of the device state and application of named settings.
#include "internal/RenderState.h"

namespace dvkcore::internal
{

namespace
{
// Keeps at most one entry for a stage and type pair: a repeated pair is overwritten where it
// stands, a new one goes to the end. The search is linear.
void Upsert(std::vector<SRenderState::SEntry>& list, int stage, int type, uint32_t value)
{
    for (auto& e : list)
        if (e.stage == stage && e.type == type)
        {
            e.value = value;
            return;
        }
    list.push_back({stage, type, value});
}
} // namespace

void SRenderState::SetRender(int type, uint32_t value)
{
    // Render states have no stage, so -1 fills that field; Apply does not look at it for this
    // list.
    Upsert(renderStates, -1, type, value);
}
void SRenderState::SetStage(int stage, int type, uint32_t value)
{
    Upsert(stageStates, stage, type, value);
}
void SRenderState::SetSampler(int stage, int type, uint32_t value)
{
    Upsert(samplerStates, stage, type, value);
}

// CRenderSystem::Init assigns a fresh object of this type, so a newly created device starts from
// these values again.
SDeviceStates::SDeviceStates()
{
    render[D3DRS_ZENABLE] = 1;
    render[D3DRS_FILLMODE] = 3;
    render[D3DRS_SHADEMODE] = 2;
    render[D3DRS_ZWRITEENABLE] = 1;
    render[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    render[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    render[D3DRS_CULLMODE] = D3DCULL_CCW;
    render[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    render[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    render[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    render[D3DRS_LIGHTING] = 1;
    render[D3DRS_COLORVERTEX] = 1;
    render[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    render[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    render[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    render[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    // Only stage 0 draws by default: it multiplies the texture with the incoming colour and takes
    // alpha from the texture alone. Stages from 1 on are disabled until a block sets their
    // operations.
    for (int s = 0; s < kStageCount; ++s)
    {
        stage[s][D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        stage[s][D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        stage[s][D3DTSS_COLORARG2] = D3DTA_CURRENT;
        stage[s][D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        stage[s][D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        stage[s][D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage starts with the coordinate set of its own number, so stage 2 reads set 2.
        stage[s][D3DTSS_TEXCOORDINDEX] = static_cast<uint32_t>(s);
        stage[s][D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
        sampler[s][D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        sampler[s][D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        sampler[s][D3DSAMP_MAGFILTER] = D3DTEXF_LINEAR;
        sampler[s][D3DSAMP_MINFILTER] = D3DTEXF_LINEAR;
        sampler[s][D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    }
}

// Lays a block over the present states. A state the block does not name keeps its earlier value,
// so the result depends on the blocks applied before. Entries with a stage or type outside the
// arrays are skipped silently; without these checks they would write out of bounds.
void SDeviceStates::Apply(const SRenderState& block)
{
    for (const auto& e : block.renderStates)
        if (e.type >= 0 && e.type < kRenderStateCount)
            render[e.type] = e.value;
    for (const auto& e : block.stageStates)
        if (e.stage >= 0 && e.stage < kStageCount && e.type >= 0 && e.type < kStageStateCount)
            stage[e.stage][e.type] = e.value;
    for (const auto& e : block.samplerStates)
        if (e.stage >= 0 && e.stage < kStageCount && e.type >= 0 && e.type < kSamplerStateCount)
            sampler[e.stage][e.type] = e.value;
}

} // namespace dvkcore::internal
