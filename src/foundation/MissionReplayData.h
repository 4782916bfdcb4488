#pragma once
// The replay of one run (positions, headings, jumps and weapon changes, time-scale changes, shots
// and, in base-attack missions, the enemy units) and its wire form.
//
// Wire form (MissionReplayBinaryString): one Base64 text per list of packed 32-bit little-endian
// words, record after record, no header, no count, no padding:
//   ListPosString        x, y, z, time                                 (4 floats)
//   ListRotString        y, time                                       (2 floats)
//   ListOtherString      other (int), time in hundredths (int, cut toward zero)
//   ListTimeScaleString  timeScale, fixedDeltaTime, realTimeWhenChangeHappened (3 floats)
//   ListFireString       fireTime, posX, posY, posZ, rotX, rotY, rotZ, damage, speed,
//                        number as a float                             (10 words)
//   ListEnemiesString    the JSON array of the BsnEnemyData records
// The empty list is the empty text. Either conversion that fails gives the whole empty object.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/JsonRecord.h"

namespace game {

struct PositionData {
    float x = 0, y = 0, z = 0;
    float time = 0;
    friend bool operator==(const PositionData&, const PositionData&) = default;
};

struct RotateData {
    float y = 0;
    float time = 0;
    friend bool operator==(const RotateData&, const RotateData&) = default;
};

struct TimeScaleChangeData {
    float timeScale = 0;
    float fixedDeltaTime = 0;
    float realTimeWhenChangeHappened = 0;
    friend bool operator==(const TimeScaleChangeData&, const TimeScaleChangeData&) = default;
};

struct FireData {
    float fireTime = 0;
    float posX = 0, posY = 0, posZ = 0;
    float rotX = 0, rotY = 0, rotZ = 0;
    float damage = 0;
    float speed = 0;
    int number = 0;
    friend bool operator==(const FireData&, const FireData&) = default;
};

enum class OtherDataType : int { JUMP_START = 0, JUMP_END = 1, CHANGE_WEAPON = 2 };

// A jump or a weapon change. The event word: bits 24-31 the kind, for CHANGE_WEAPON bits 12-23
// the new WeaponMode and bits 0-11 the new WeaponName.
struct OtherData {
    int other = 0;
    float time = 0;

    void SetJumpStart(float _time);
    void SetJumpEnd(float _time);
    void SetChangeWeapon(float _time, int WeaponMode, int WeaponName);
    // The word shifted right by 24, sign kept.
    OtherDataType GetType() const;
    // Bits 12-23 and 0-11, each read as a signed 12-bit number.
    void GetChangeWeaponData(int& WeaponMode, int& WeaponName) const;

    friend bool operator==(const OtherData&, const OtherData&) = default;
};

// One enemy unit of a base-attack mission: where it came from, what it was, its life and its
// sampled positions and headings (one entry per sample in each of the four lists).
struct BsnEnemyData {
    int spawnGate = 0;
    int type = 0;
    int level = 0;
    float spawnTime = 0;
    float deadTime = 0;
    std::vector<float> positionsX;
    std::vector<float> positionsY;
    std::vector<float> positionsZ;
    std::vector<float> rotationsY;
    TAVIK_RECORD(BsnEnemyData, spawnGate, type, level, spawnTime, deadTime, positionsX, positionsY, positionsZ,
                 rotationsY)
    friend bool operator==(const BsnEnemyData&, const BsnEnemyData&) = default;
};

// The address of the signed-in player's picture, given by the game-service wrapper when it exists.
class IAvatarUrlSource {
public:
    virtual ~IAvatarUrlSource() = default;
    virtual std::string GetAvatarUrl() const = 0;
};

struct MissionReplayBinaryString;

struct MissionReplayData {
    std::vector<PositionData> ListPos;
    std::vector<RotateData> ListRot;
    std::vector<OtherData> ListOther;
    std::vector<TimeScaleChangeData> ListTimeScale;
    std::vector<FireData> ListFire;
    std::vector<BsnEnemyData> ListEnemies;
    float EndTime = 0;
    std::string PlayerName;

    // The writer. AvatarUrl comes from the installed IAvatarUrlSource (empty without one). Values
    // that travel as JSON numbers (the enemy samples, EndTime) go out finite: NaN as 0, an
    // infinity as the largest float of its sign, so one bad sample never loses the run.
    MissionReplayBinaryString GenerateBinaryString() const;

    // The game-service wrapper installs itself here (not owned; it removes itself before it goes).
    static void SetAvatarUrlSource(const IAvatarUrlSource* source);
    static const IAvatarUrlSource* AvatarUrlSource();

    bool IsEmpty() const {
        return ListPos.empty() && ListRot.empty() && ListOther.empty() && ListTimeScale.empty() &&
               ListFire.empty() && ListEnemies.empty();
    }
    friend bool operator==(const MissionReplayData&, const MissionReplayData&) = default;
};

// The replay as it travels inside the server protocol's JSON.
struct MissionReplayBinaryString {
    std::string ListPosString;
    std::string ListRotString;
    std::string ListOtherString;
    std::string ListTimeScaleString;
    std::string ListFireString;
    std::string ListEnemiesString;
    float EndTime = 0;
    std::string PlayerName;
    std::string AvatarUrl;
    TAVIK_RECORD(MissionReplayBinaryString, ListPosString, ListRotString, ListOtherString, ListTimeScaleString,
                 ListFireString, ListEnemiesString, EndTime, PlayerName, AvatarUrl)

    // Largest list text the reader accepts (a ten-minute run needs well under a megabyte).
    static constexpr std::size_t kMaxListTextSize = std::size_t{16} << 20;

    // The reader. A text that is not Base64, a byte count that is not a multiple of 4, a text
    // beyond kMaxListTextSize or enemy JSON that does not map give the empty record (every list
    // empty, EndTime 0, PlayerName empty) and a warning. An empty enemy text reads as no enemies.
    MissionReplayData ConvertToReplayData() const;

    friend bool operator==(const MissionReplayBinaryString&, const MissionReplayBinaryString&) = default;
};

// A recorded run with where it was played; nothing creates or reads one at present.
struct MissionRecordInfo {
    int GID = 0;
    int ChapterIdx = 0;
    int MissionIdx = 0;
    float FinishTime = 0;
    MissionReplayBinaryString ReplayBinaryString;
    TAVIK_RECORD(MissionRecordInfo, GID, ChapterIdx, MissionIdx, FinishTime, ReplayBinaryString)
};

}  // namespace game
