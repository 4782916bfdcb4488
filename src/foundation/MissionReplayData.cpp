/*
 * Turns a recorded run into its text form and back. Writing walks each list of records, packs the
 * fields through a WordWriter sized for the whole list and encodes the buffer as Base64, while the
 * enemies go out as JSON. Reading mirrors it: DecodeList checks and decodes one text into a fresh
 * WordReader, then a loop pulls the fields in the order they were written. Both halves have to
 * change together, because nothing in the packed text tells which field comes where. The one
 * shared state is the avatar source pointer, read while writing.
 */
#include "foundation/MissionReplayData.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <string_view>

#include "foundation/UlqDebug.h"
#include "platform/Base64.h"

namespace game {

namespace {

const IAvatarUrlSource* g_avatarSource = nullptr;

// Float to int, cut toward zero; NaN gives 0 and values beyond the int range saturate (the
// conversion itself would be undefined there).
int TruncToInt(float f) {
    if (std::isnan(f)) return 0;
    // 2147483648 is 2^31, exact as a float, whereas the largest int is not and would round up to
    // it; so >= catches the first value that no longer fits.
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

// JSON has no number for NaN or infinity (the mapper writes null, which no reader takes back), so
// the values that travel as JSON numbers are made finite first: NaN becomes 0 and an infinity the
// largest float of its sign. One bad sample then costs that sample, never the run.
float Finite(float f) {
    if (std::isnan(f)) return 0;
    if (std::isinf(f)) return f > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
    return f;
}

// Works on a copy, so the recorded run keeps its raw samples. The packed lists need no such step,
// as they carry NaN and infinity bit for bit.
std::vector<BsnEnemyData> FiniteEnemies(const std::vector<BsnEnemyData>& enemies) {
    std::vector<BsnEnemyData> out = enemies;
    for (BsnEnemyData& e : out) {
        e.spawnTime = Finite(e.spawnTime);
        e.deadTime = Finite(e.deadTime);
        for (std::vector<float>* list : {&e.positionsX, &e.positionsY, &e.positionsZ, &e.rotationsY})
            for (float& v : *list) v = Finite(v);
    }
    return out;
}

// Little-endian word writer into a byte buffer of a known size.
class WordWriter {
public:
    // The buffer gets its full size here and Put checks no bounds, so the count has to match the
    // Puts that follow: one too many writes past the end, one too few leaves a zero word in the
    // text.
    explicit WordWriter(std::size_t words) { bytes_.resize(words * 4); }
    void Put(std::uint32_t v) {
        std::uint8_t* p = bytes_.data() + at_;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(p, &v, 4);
        } else {
            p[0] = static_cast<std::uint8_t>(v);
            p[1] = static_cast<std::uint8_t>(v >> 8);
            p[2] = static_cast<std::uint8_t>(v >> 16);
            p[3] = static_cast<std::uint8_t>(v >> 24);
        }
        at_ += 4;
    }
    // The argument's type decides the encoding: a float goes out as its bit pattern, an int as its
    // two's complement value, so 1.0f becomes 0x3F800000 and 1 becomes 1.
    void Put(float f) { Put(std::bit_cast<std::uint32_t>(f)); }
    void Put(int i) { Put(static_cast<std::uint32_t>(i)); }
    std::string Base64() const { return platform::Base64Encode(platform::ByteView(bytes_)); }

private:
    platform::Bytes bytes_;
    std::size_t at_ = 0;
};

// Little-endian word reader over decoded bytes; the caller never reads past Words().
class WordReader {
public:
    explicit WordReader(platform::Bytes bytes) : bytes_(std::move(bytes)) {}
    std::size_t Words() const { return bytes_.size() / 4; }
    std::uint32_t U32() {
        const std::uint8_t* p = bytes_.data() + at_;
        at_ += 4;
        if constexpr (std::endian::native == std::endian::little) {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    float F32() { return std::bit_cast<float>(U32()); }
    int I32() { return static_cast<int>(U32()); }

private:
    platform::Bytes bytes_;
    std::size_t at_ = 0;
};

// Decodes one list text into whole records of `wordsPerRecord` words; none (with a warning) when
// the text is not Base64, too long, or not a whole number of words.
std::optional<std::size_t> DecodeList(std::string_view member, std::string_view text, std::size_t wordsPerRecord,
                                      std::optional<WordReader>& reader) {
    // Tested before decoding, so an oversized text costs no decoding work or memory.
    if (text.size() > MissionReplayBinaryString::kMaxListTextSize) {
        UlqDebug::LogWarning(std::string("Replay: ").append(member).append(" is too long (") +
                             std::to_string(text.size()) + " characters)");
        return std::nullopt;
    }
    auto bytes = platform::Base64Decode(text);
    if (!bytes) {
        UlqDebug::LogWarning(std::string("Replay: ").append(member).append(" is not Base64"));
        return std::nullopt;
    }
    if (bytes->size() % 4 != 0) {
        UlqDebug::LogWarning(std::string("Replay: ").append(member).append(" holds ") +
                             std::to_string(bytes->size()) + " bytes, not a whole number of words");
        return std::nullopt;
    }
    reader.emplace(std::move(*bytes));
    // Rounds down: 9 words of 4-word records give 2 records and the last word stays unread. A
    // result of 0 records is a success, unlike nullopt.
    return reader->Words() / wordsPerRecord;
}

}  // namespace

// ---- OtherData

void OtherData::SetJumpStart(float _time) {
    // Kind 0 with no payload makes the whole word 0, so a default-constructed OtherData also reads
    // as a jump start.
    other = 0;
    time = _time;
}

void OtherData::SetJumpEnd(float _time) {
    other = 0x01000000;
    time = _time;
}

// Mode 3 and name 5 give 0x02000000 + 0x3000 + 5 = 0x02003005. Each field has 12 bits, so values
// from 0 to 2047 come back unchanged from GetChangeWeaponData.
void OtherData::SetChangeWeapon(float _time, int WeaponMode, int WeaponName) {
    // Wrapping 32-bit arithmetic, as the word is packed.
    const std::uint32_t w = 0x02000000u + static_cast<std::uint32_t>(WeaponMode) * 4096u +
                            static_cast<std::uint32_t>(WeaponName);
    other = static_cast<int>(w);
    time = _time;
}

OtherDataType OtherData::GetType() const { return static_cast<OtherDataType>(other >> 24); }

void OtherData::GetChangeWeaponData(int& WeaponMode, int& WeaponName) const {
    // The upper half of the 12-bit range stands for negatives: 0xFFF is 4095 and reads as 4095 -
    // 4096 = -1, while 2047 stays 2047.
    const auto signed12 = [](int v) { return v >= 2048 ? v - 4096 : v; };
    WeaponMode = signed12((other >> 12) & 0xFFF);
    WeaponName = signed12(other & 0xFFF);
}

// ---- writer

void MissionReplayData::SetAvatarUrlSource(const IAvatarUrlSource* source) { g_avatarSource = source; }
const IAvatarUrlSource* MissionReplayData::AvatarUrlSource() { return g_avatarSource; }

MissionReplayBinaryString MissionReplayData::GenerateBinaryString() const {
    // A std::exception in any step, such as a failed allocation, drops the half-filled object and
    // gives a fresh empty one, so the caller never gets some lists without the others.
    try {
        MissionReplayBinaryString out;
        out.EndTime = Finite(EndTime);
        out.PlayerName = PlayerName;
        if (g_avatarSource) out.AvatarUrl = g_avatarSource->GetAvatarUrl();

        {
            WordWriter w(ListPos.size() * 4);
            for (const auto& p : ListPos) {
                w.Put(p.x);
                w.Put(p.y);
                w.Put(p.z);
                w.Put(p.time);
            }
            out.ListPosString = w.Base64();
        }
        {
            WordWriter w(ListRot.size() * 2);
            for (const auto& r : ListRot) {
                w.Put(r.y);
                w.Put(r.time);
            }
            out.ListRotString = w.Base64();
        }
        {
            WordWriter w(ListOther.size() * 2);
            for (const auto& o : ListOther) {
                w.Put(o.other);
                // Keeps two decimals: 12.349 becomes 1234 and reads back as 12.34. TruncToInt
                // covers a NaN or huge time, whose plain cast would be undefined.
                const float hundredths = o.time * 100.0f;
                w.Put(TruncToInt(hundredths));
            }
            out.ListOtherString = w.Base64();
        }
        {
            WordWriter w(ListTimeScale.size() * 3);
            for (const auto& t : ListTimeScale) {
                w.Put(t.timeScale);
                w.Put(t.fixedDeltaTime);
                w.Put(t.realTimeWhenChangeHappened);
            }
            out.ListTimeScaleString = w.Base64();
        }
        {
            WordWriter w(ListFire.size() * 10);
            for (const auto& f : ListFire) {
                w.Put(f.fireTime);
                w.Put(f.posX);
                w.Put(f.posY);
                w.Put(f.posZ);
                w.Put(f.rotX);
                w.Put(f.rotY);
                w.Put(f.rotZ);
                w.Put(f.damage);
                w.Put(f.speed);
                // The cast picks the float overload, which the reader expects here. Floats hold
                // every whole number only up to 16777216, so 16777217 comes back as 16777216.
                w.Put(static_cast<float>(f.number));
            }
            out.ListFireString = w.Base64();
        }
        out.ListEnemiesString = platform::ToJsonText(FiniteEnemies(ListEnemies));
        return out;
    } catch (const std::exception& e) {
        UlqDebug::LogError(std::string("Replay: cannot write the run: ") + e.what());
        return MissionReplayBinaryString{};
    }
}

// ---- reader

MissionReplayData MissionReplayBinaryString::ConvertToReplayData() const {
    MissionReplayData out;
    out.EndTime = EndTime;
    out.PlayerName = PlayerName;
    std::optional<WordReader> r;

    // DecodeList puts a new reader into r for each list, starting at byte 0. n counts whole
    // records, so a loop over n records never runs past the decoded bytes.
    auto n = DecodeList("ListPosString", ListPosString, 4, r);
    if (!n) return {};
    out.ListPos.resize(*n);
    for (auto& p : out.ListPos) {
        p.x = r->F32();
        p.y = r->F32();
        p.z = r->F32();
        p.time = r->F32();
    }

    n = DecodeList("ListRotString", ListRotString, 2, r);
    if (!n) return {};
    out.ListRot.resize(*n);
    for (auto& x : out.ListRot) {
        x.y = r->F32();
        x.time = r->F32();
    }

    n = DecodeList("ListOtherString", ListOtherString, 2, r);
    if (!n) return {};
    out.ListOther.resize(*n);
    for (auto& o : out.ListOther) {
        o.other = r->I32();
        o.time = static_cast<float>(r->I32()) / 100.0f;
    }

    n = DecodeList("ListTimeScaleString", ListTimeScaleString, 3, r);
    if (!n) return {};
    out.ListTimeScale.resize(*n);
    for (auto& t : out.ListTimeScale) {
        t.timeScale = r->F32();
        t.fixedDeltaTime = r->F32();
        t.realTimeWhenChangeHappened = r->F32();
    }

    n = DecodeList("ListFireString", ListFireString, 10, r);
    if (!n) return {};
    out.ListFire.resize(*n);
    for (auto& f : out.ListFire) {
        f.fireTime = r->F32();
        f.posX = r->F32();
        f.posY = r->F32();
        f.posZ = r->F32();
        f.rotX = r->F32();
        f.rotY = r->F32();
        f.rotZ = r->F32();
        f.damage = r->F32();
        f.speed = r->F32();
        // The decoded word can hold any bit pattern, so the conversion goes through TruncToInt: a
        // NaN gives 0.
        f.number = TruncToInt(r->F32());
    }

    if (ListEnemiesString.size() > kMaxListTextSize) {
        UlqDebug::LogWarning("Replay: ListEnemiesString is too long (" + std::to_string(ListEnemiesString.size()) +
                             " characters)");
        return {};
    }
    // An empty string is not valid JSON, so it skips the parser and leaves ListEnemies empty.
    if (!ListEnemiesString.empty()) {
        std::string error;
        auto enemies = platform::FromJsonText<std::vector<BsnEnemyData>>(ListEnemiesString, &error);
        if (!enemies) {
            UlqDebug::LogWarning("Replay: ListEnemiesString unreadable: " + error);
            return {};
        }
        out.ListEnemies = std::move(*enemies);
    }
    return out;
}

}  // namespace game
