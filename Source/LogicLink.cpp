// The game's link from the screen machine to the logic object.
#include "LogicLink.h"

#include "Logic/Logic.h"

namespace
{

// Passes the screen machine's calls on to gLogic, testing the pointer at each call, so the link
// can be made before the logic object exists and stays usable after it is gone.
class CGlobalLogicLink final : public CLogicLink
{
  public:
    bool IsPresent() const override { return gLogic != nullptr; }
    void Update(float dt, dvkgame::CMouseCursor* cursor) override
    {
        if (gLogic)
            gLogic->Update(dt, cursor);
    }
    void Render() override
    {
        if (gLogic)
            gLogic->Render();
    }
    void Pause() override
    {
        if (gLogic)
            gLogic->Pause();
    }
    void UpdatePaused(float dt) override
    {
        if (gLogic)
            gLogic->UpdatePaused(dt);
    }
    void Continue() override
    {
        if (gLogic)
            gLogic->Continue();
    }
    void ResumeSounds() override
    {
        if (gLogic)
            gLogic->ResumeSounds();
    }
    // Without a logic object the result is 0, which tells the caller that no game started.
    int StartGame() override { return gLogic ? gLogic->StartGame() : 0; }
    void SaveProgress() override
    {
        if (gLogic)
            gLogic->SaveProgress();
    }
    void ExitToMenu() override
    {
        if (gLogic)
            gLogic->ExitToMenu();
    }
    // Gives 1 without a logic object, since only a negative value means failure.
    int ReInit() override { return gLogic ? gLogic->ReInit() : 1; }
};

} // namespace

std::unique_ptr<CLogicLink> MakeLogicLink()
{
    return std::make_unique<CGlobalLogicLink>();
}
