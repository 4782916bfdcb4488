#pragma once
// The boss fight's replies: the user's boss fight records and the end of a fight. Both carry the
// boss fight record `BossHitInfo` ("GID", "SoDamage", "ThoiGian", "Loai", "LastRank"), which the
// game data declares in foundation/BossHitInfo.h. Until that header exists these two records are
// not declared and TAVIK_NET_HAS_BOSS_RECORDS is 0.
// (The boss-information request is a bare HTTPRequestBase; the boss start and the end request are
// in MissionRecords.h.)
#include <optional>
#include <vector>

#include "foundation/HTTPPhanThuong.h"
#include "net/records/HTTPBase.h"
#include "net/records/HTTPUserInfo.h"
#include "platform/JsonRecord.h"

#if __has_include("foundation/BossHitInfo.h")
#include "foundation/BossHitInfo.h"
#define TAVIK_NET_HAS_BOSS_RECORDS 1

namespace game {

struct HTTPBossInfoResponse : HTTPResponseBase {
    std::vector<BossHitInfo> ListHits;  // the user's boss fight records

    TAVIK_RECORD_DERIVED(HTTPBossInfoResponse, HTTPResponseBase, ListHits)
};

struct HTTPEndBossMissionResponse : HTTPResponseBase {
    std::optional<HTTPPhanThuong> PhanThuong;  // the reward of the fight
    std::optional<BossHitInfo> BossInfo;       // the fight's record
    std::optional<HTTPUserInfo> UInfo;         // the user's data (named so here)

    TAVIK_RECORD_DERIVED(HTTPEndBossMissionResponse, HTTPResponseBase, PhanThuong, BossInfo, UInfo)
};

}  // namespace game

#else
#define TAVIK_NET_HAS_BOSS_RECORDS 0
#endif
