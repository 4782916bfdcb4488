/*
 * Turns calls from level events into calls on the one live MessageInGamePopup. CreateMessageInGame
 * starts a new box, while the other show methods reuse a live one and build a box only when there
 * is none. Creation can fail, so they look the box up again through instance() before showing a
 * line. The JSON functions convert single speaker lines for scene data.
 */
#include "hud/MessageInGameTrigger.h"

#include <nlohmann/json.hpp>

#include "engine/Serialize.h"
#include "hud/MessageInGamePopup.h"

using namespace engine;

namespace game {

// A speaker line in a scene file: {"Name": "C1L1_Line1", "lifeTime": 4}.
void to_json(nlohmann::json& j, const MessageInGame::MessageData& d) {
    j = {{"Name", d.Name}, {"lifeTime", d.lifeTime}};
}
void from_json(const nlohmann::json& j, MessageInGame::MessageData& d) {
    // Starting from defaults means an absent or wrongly typed key keeps its default: {"Name": 5,
    // "lifeTime": 4} yields the default name and 4 seconds. Only a value that is not an object
    // throws.
    d = {};
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a speaker line must be an object", &j);
    if (auto it = j.find("Name"); it != j.end() && it->is_string()) d.Name = it->get<std::string>();
    if (auto it = j.find("lifeTime"); it != j.end() && it->is_number()) d.lifeTime = it->get<float>();
}

MessageInGame MessageInGameTrigger::Message() const {
    MessageInGame m;
    m.ListMessageData = ListMessageData;
    m.NhanVat_CodeName = CharacterCodeName.empty() ? "npc_woman" : CharacterCodeName;
    return m;
}

void MessageInGameTrigger::CreateBox() {
    MessageInGamePopup::Create(Message(), ShouldBlink);
}

void MessageInGameTrigger::CreateMessageInGame() {
    // Create releases a live box, so the lines start again at the first one. In a mission type
    // that hides lines, the new box stays live but hidden.
    CreateBox();
    if (MessageInGamePopup* box = MessageInGamePopup::instance()) box->ShowNextMessageInGame(false);
}

void MessageInGameTrigger::ShowNextMessageInGame() {
    if (!MessageInGamePopup::instance()) CreateBox();
    if (MessageInGamePopup* box = MessageInGamePopup::instance()) box->ShowNextMessageInGame(false);
}

void MessageInGameTrigger::DestroyMessageInGame() {
    MessageInGamePopup::Release();
}

void MessageInGameTrigger::ShowMessage(int n) {
    if (!MessageInGamePopup::instance()) {
        // This limit holds only while no box is live; a live box also accepts higher numbers.
        if (n > 11) return;
        CreateBox();
    }
    // Callers count from 1 and the box from 0, so ShowMessage(3) shows index 2. A number outside
    // the live box's list, 0 included, makes the box release itself.
    if (MessageInGamePopup* box = MessageInGamePopup::instance()) box->ShowMessageAtIndex(n - 1);
}

}  // namespace game

using engine::Behaviour;
using game::MessageInGameTrigger;
// ShowMessage takes a number and is not registered; the numbered wrappers, which take no argument,
// stand in for it. A further number needs both a wrapper in the class and an entry here.
TAVIK_REGISTER(MessageInGameTrigger, Behaviour) {
    c.Field("ListMessageData", &MessageInGameTrigger::ListMessageData);
    c.Field("CharacterCodeName", &MessageInGameTrigger::CharacterCodeName);
    c.Field("ShouldBlink", &MessageInGameTrigger::ShouldBlink);
    c.Method("CreateMessageInGame", &MessageInGameTrigger::CreateMessageInGame);
    c.Method("ShowNextMessageInGame", &MessageInGameTrigger::ShowNextMessageInGame);
    c.Method("DestroyMessageInGame", &MessageInGameTrigger::DestroyMessageInGame);
    c.Method("ShowMessage_1", &MessageInGameTrigger::ShowMessage_1);
    c.Method("ShowMessage_2", &MessageInGameTrigger::ShowMessage_2);
    c.Method("ShowMessage_3", &MessageInGameTrigger::ShowMessage_3);
    c.Method("ShowMessage_4", &MessageInGameTrigger::ShowMessage_4);
    c.Method("ShowMessage_5", &MessageInGameTrigger::ShowMessage_5);
    c.Method("ShowMessage_6", &MessageInGameTrigger::ShowMessage_6);
    c.Method("ShowMessage_7", &MessageInGameTrigger::ShowMessage_7);
    c.Method("ShowMessage_8", &MessageInGameTrigger::ShowMessage_8);
    c.Method("ShowMessage_9", &MessageInGameTrigger::ShowMessage_9);
    c.Method("ShowMessage_10", &MessageInGameTrigger::ShowMessage_10);
    c.Method("ShowMessage_11", &MessageInGameTrigger::ShowMessage_11);
    c.Method("ShowMessage_12", &MessageInGameTrigger::ShowMessage_12);
    c.Method("ShowMessage_13", &MessageInGameTrigger::ShowMessage_13);
    c.Method("ShowMessage_14", &MessageInGameTrigger::ShowMessage_14);
    c.Method("ShowMessage_15", &MessageInGameTrigger::ShowMessage_15);
    c.Method("ShowMessage_16", &MessageInGameTrigger::ShowMessage_16);
    c.Method("ShowMessage_17", &MessageInGameTrigger::ShowMessage_17);
    c.Method("ShowMessage_18", &MessageInGameTrigger::ShowMessage_18);
    c.Method("ShowMessage_19", &MessageInGameTrigger::ShowMessage_19);
    c.Method("ShowMessage_20", &MessageInGameTrigger::ShowMessage_20);
}
