#pragma once
// The speaker lines of a scene, placed on a trigger whose operations level events call. When a box
// is live, the operations show lines of the live box's list; the trigger's own lines are used only
// when it creates the box.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "missionapi/MissionTypes.h"

namespace game {

class MessageInGameTrigger : public engine::Behaviour {
public:
    std::vector<MessageInGame::MessageData> ListMessageData;
    std::string CharacterCodeName;  // empty: "npc_woman"
    bool ShouldBlink = true;

    void CreateMessageInGame();
    void ShowNextMessageInGame();
    void DestroyMessageInGame();
    // Line n - 1 of the live box; 1 to 11 create the box from this trigger when none is live.
    void ShowMessage(int n);
    void ShowMessage_1() { ShowMessage(1); }
    void ShowMessage_2() { ShowMessage(2); }
    void ShowMessage_3() { ShowMessage(3); }
    void ShowMessage_4() { ShowMessage(4); }
    void ShowMessage_5() { ShowMessage(5); }
    void ShowMessage_6() { ShowMessage(6); }
    void ShowMessage_7() { ShowMessage(7); }
    void ShowMessage_8() { ShowMessage(8); }
    void ShowMessage_9() { ShowMessage(9); }
    void ShowMessage_10() { ShowMessage(10); }
    void ShowMessage_11() { ShowMessage(11); }
    void ShowMessage_12() { ShowMessage(12); }
    void ShowMessage_13() { ShowMessage(13); }
    void ShowMessage_14() { ShowMessage(14); }
    void ShowMessage_15() { ShowMessage(15); }
    void ShowMessage_16() { ShowMessage(16); }
    void ShowMessage_17() { ShowMessage(17); }
    void ShowMessage_18() { ShowMessage(18); }
    void ShowMessage_19() { ShowMessage(19); }
    void ShowMessage_20() { ShowMessage(20); }

    // The lines as a message list (the portrait "npc_woman" when none is named).
    MessageInGame Message() const;

private:
    void CreateBox();
};

}  // namespace game
