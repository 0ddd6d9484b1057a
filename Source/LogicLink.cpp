// The game's link from the screen machine to the logic object.
#include "LogicLink.h"

namespace
{

// The logic object's operations are not linked yet: the link reports no logic.
class CGlobalLogicLink final : public CLogicLink
{
  public:
    bool IsPresent() const override { return false; }
    void Update(float, dvkgame::CMouseCursor*) override {}
    void Render() override {}
    void Pause() override {}
    void UpdatePaused(float) override {}
    void Continue() override {}
    void ResumeSounds() override {}
    int StartGame() override { return 0; }
    void SaveProgress() override {}
    void ExitToMenu() override {}
    int ReInit() override { return 1; }
};

} // namespace

std::unique_ptr<CLogicLink> MakeLogicLink()
{
    return std::make_unique<CGlobalLogicLink>();
}
