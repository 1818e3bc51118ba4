// ReplayLink: the record's bytes, deflated and base64url-encoded, and the checked way back.
#include "replay/ReplayLink.h"

#include <zlib.h>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// Packs a replay record into link text and unpacks text that may be cut, altered or made up.
// Encoding runs serialise, deflateRaw and toBase64Url in turn. Decoding goes back through
// fromBase64Url, inflateRaw and checked, and then parse reads the fields through a Reader that
// refuses to run past the end. serialise and parse with readEvents must agree byte for byte, and
// both carry the same running state from event to event: last frame, touch id and grid point, all
// starting at 0. A change to the layout on one side needs the same change on the other.
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// These limits are applied by parse and readEvents only. Encoding writes whatever it is given, so
// a record outside them becomes a link that decode refuses.
constexpr int kMaxWorld = 2;
constexpr int kMaxLevel = 300;
constexpr int kMaxCoins = 99999999;
constexpr int kMaxScore = 1 << 30;
constexpr int kMaxTouchId = 1 << 20;
// Touches on the quarter-point grid are written as steps from the previous one.
constexpr float kGrid = 4.0f;

// An event's first byte: its type in the low three bits, 8 when its point is off the grid (written
// as raw floats), the frame step in the high four bits (15: a varint of the rest follows).
constexpr uint8_t kTypeMask = 0x07;
constexpr uint8_t kRawPoint = 0x08;
constexpr int kInlineStepLimit = 15;
// Type 7 is no event: it sets the touch id of the events after it.
constexpr uint8_t kTouchIdMark = 7;

// Seven bits a byte, lowest first, with the top bit set while more bytes follow. 300 becomes 0xAC
// 0x02: its low seven bits are 0x2C, marked with 0x80, and 300 >> 7 leaves 2. Zero still takes one
// byte.
void putVarint(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Folds the sign into the lowest bit, so that small steps either way stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. Without it a step of -1 would take ten bytes.
uint64_t zigzag(int64_t value) {
    return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
}

int64_t unzigzag(uint64_t value) {
    return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1);
}

// Writes the float's bit pattern, lowest byte first whatever the machine's byte order, so an
// off-grid point comes back bit for bit.
void putFloat(std::string& out, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
    }
}

// The value in quarter points, or nothing when that would not give back exactly the same float.
// 100.25 gives 401; 100.3 scales to about 401.2 and gives nothing, so its point is written raw.
// The finite check comes before the cast, as casting an infinity or NaN to an integer is
// undefined.
std::optional<int64_t> gridSteps(float value) {
    const float scaled = value * kGrid;
    if (!std::isfinite(scaled) || std::fabs(value) > ReplayLink::kMaxCoordinate) {
        return std::nullopt;
    }
    const float whole = std::round(scaled);
    if (whole != scaled || static_cast<float>(whole) / kGrid != value) {
        return std::nullopt;
    }
    return static_cast<int64_t>(whole);
}

uint32_t checksum(std::string_view bytes) {
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The record without its checksum, when the checksum holds.
std::optional<std::string> checked(const std::string& bytes) {
    if (bytes.size() < 4) {
        return std::nullopt;
    }
    // The last four bytes hold the checksum, lowest byte first, over everything before them. The
    // view only borrows from `bytes`, so the body is copied on return.
    const std::string_view body(bytes.data(), bytes.size() - 4);
    uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) {
        stored |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[body.size() + i])) << (8 * i);
    }
    if (stored != checksum(body)) {
        return std::nullopt;
    }
    return std::string(body);
}

bool isTouch(ReplayEvent::Type type) {
    return type != ReplayEvent::Type::KeyBack;
}

// The events must be in order of frame, since only the step from the previous one is written and
// it is unsigned. The fields before the events have a fixed order that parse repeats.
std::string serialise(const ReplayRecord& record) {
    std::string out;
    out.push_back(static_cast<char>(ReplayRecord::kFormatVersion));
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((record.levelSetHash >> (8 * i)) & 0xff));
    }
    out.push_back(static_cast<char>(record.world));
    putVarint(out, static_cast<uint64_t>(record.level));
    for (int i = 0; i < 6; ++i) {
        out.push_back(static_cast<char>((record.seed >> (8 * i)) & 0xff));
    }
    putVarint(out, record.clockTicks);
    putVarint(out, static_cast<uint64_t>(record.coins));
    putVarint(out, static_cast<uint64_t>(record.score));
    putVarint(out, record.events.size());
    uint32_t frame = 0;
    int touchId = 0;
    int64_t lastX = 0;
    int64_t lastY = 0;
    for (const ReplayEvent& event : record.events) {
        // The id is written only when it changes, so a replay played with touch id 0 alone carries
        // no marks. Marks are not counted in the event count written above. Key events go through
        // this too, which keeps their touchId equal after a round trip.
        if (event.touchId != touchId) {
            out.push_back(static_cast<char>(kTouchIdMark));
            putVarint(out, static_cast<uint64_t>(event.touchId));
            touchId = event.touchId;
        }
        const uint32_t step = event.frame - frame;
        frame = event.frame;
        const std::optional<int64_t> gx = gridSteps(event.x);
        const std::optional<int64_t> gy = gridSteps(event.y);
        // One coordinate off the grid makes the whole point raw. A key event has no point, so it
        // never gets the raw bit, and the reader refuses one that does.
        const bool raw = isTouch(event.type) && (!gx || !gy);
        uint8_t head = static_cast<uint8_t>(event.type) | (raw ? kRawPoint : 0);
        // A Move (type 1) three frames after the last event gives 0x31, or 0x39 when raw. A step
        // of 20 gives 0xF1 and then a varint of 5; a step of exactly 15 gives 0xF1 and then 0,
        // because 15 itself is the sign that a varint follows.
        head |= static_cast<uint8_t>(std::min<uint32_t>(step, kInlineStepLimit) << 4);
        out.push_back(static_cast<char>(head));
        if (step >= kInlineStepLimit) {
            putVarint(out, step - kInlineStepLimit);
        }
        if (!isTouch(event.type)) {
            continue;
        }
        // A raw point leaves lastX and lastY alone, so the next grid point is measured from the
        // last grid point before it. readEvents does the same; moving the base on one side only
        // would shift every later grid point.
        if (raw) {
            putFloat(out, event.x);
            putFloat(out, event.y);
            continue;
        }
        // From (100, 200) to (100.5, 199.75) the grid goes from 400, 800 to 402, 799: steps of 2
        // and -1, written as the single bytes 4 and 1.
        putVarint(out, zigzag(*gx - lastX));
        putVarint(out, zigzag(*gy - lastY));
        lastX = *gx;
        lastY = *gy;
    }
    // Raw deflate has no check of its own: a changed character could still inflate to a record.
    const uint32_t check = checksum(out);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((check >> (8 * i)) & 0xff));
    }
    return out;
}

std::string deflateRaw(const std::string& bytes) {
    z_stream stream{};
    // The negative window size asks zlib for a raw stream without header or trailer, which saves
    // bytes in the link. inflateRaw must use the same -15.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    // deflateBound gives room for the worst case, so one call with Z_FINISH can complete the
    // stream. Any other outcome yields an empty string, which becomes an empty link value that
    // decode reports as damaged.
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(result == Z_STREAM_END ? stream.total_out : 0);
    deflateEnd(&stream);
    return out;
}

// Nothing when the stream is damaged, does not end, or inflates beyond the record limit.
std::optional<std::string> inflateRaw(const std::string& bytes) {
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) {
        return std::nullopt;
    }
    std::string out;
    std::array<char, 16384> chunk{};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    int result = Z_OK;
    // Runs until the stream ends or fails. A stream that was cut short ends the loop too: with no
    // input left, inflate can make no progress and returns an error instead of Z_OK.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk.data(), chunk.size() - stream.avail_out);
        // Checked after each chunk, so a small text that inflates hugely is dropped at most one
        // chunk (16 KB) past the limit. The error also overrides a stream that ended in that very
        // chunk.
        if (out.size() > ReplayLink::kMaxRecordBytes) {
            result = Z_DATA_ERROR;
        }
    }
    // Bytes left after the end of the stream count as damage, so nothing can be appended to a link
    // unnoticed.
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!whole) {
        return std::nullopt;
    }
    return out;
}

std::string toBase64Url(const std::string& bytes) {
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        // Old bits shifted out at the top of `buffer` do no harm: at most 13 bits are pending at a
        // time, and the mask picks the six wanted.
        buffer = (buffer << 8) | static_cast<uint8_t>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kAlphabet[(buffer >> bits) & 0x3f]);
        }
    }
    // The last bits are padded with zeros on the right and no '=' is added. The byte 0x4D alone
    // gives 19 and then 01 padded to 16, which is "TQ".
    if (bits > 0) {
        out.push_back(kAlphabet[(buffer << (6 - bits)) & 0x3f]);
    }
    return out;
}

// The inverse of kAlphabet, and it must follow that string's order. -1 marks a character outside
// it, '=' included.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '-') {
        return 62;
    }
    return c == '_' ? 63 : -1;
}

std::optional<std::string> fromBase64Url(std::string_view text) {
    // One character left over carries no whole byte: the text was cut.
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const int value = base64Value(c);
        if (value < 0) {
            return std::nullopt;
        }
        buffer = (buffer << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    // Up to six leftover bits are padding and are dropped without a look at their value.
    return out;
}

// Reads the record's bytes; every read checks what is left.
class Reader {
public:
    explicit Reader(const std::string& bytes) : mBytes(bytes) {}

    // The one place that moves mAt. The other reads are built on it, so they cannot run past the
    // end; after a failed read the bytes already taken stay taken.
    bool byte(uint8_t& value) {
        if (mAt >= mBytes.size()) {
            return false;
        }
        value = static_cast<uint8_t>(mBytes[mAt++]);
        return true;
    }

    bool little(uint64_t& value, int count) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            uint8_t b = 0;
            if (!byte(b)) {
                return false;
            }
            value |= static_cast<uint64_t>(b) << (8 * i);
        }
        return true;
    }

    bool varint(uint64_t& value) {
        value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = 0;
            if (!byte(b)) {
                return false;
            }
            value |= static_cast<uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) {
                // The tenth byte sits at shift 63 and has room for one bit, so there a value above
                // 1 would overflow and is refused. A tenth byte that still asks for more ends the
                // loop and fails as well.
                return shift < 63 || b <= 1;
            }
        }
        return false;
    }

    // `low` must not be negative, as the comparison is unsigned. Comparing before the cast keeps a
    // huge varint from wrapping into the allowed range. `value` is left as it was on failure.
    bool bounded(int& value, int low, int high) {
        uint64_t raw = 0;
        if (!varint(raw) || raw < static_cast<uint64_t>(low) || raw > static_cast<uint64_t>(high)) {
            return false;
        }
        value = static_cast<int>(raw);
        return true;
    }

    bool rawFloat(float& value) {
        uint64_t bits = 0;
        if (!little(bits, 4)) {
            return false;
        }
        const uint32_t word = static_cast<uint32_t>(bits);
        std::memcpy(&value, &word, sizeof value);
        // NaN, infinities and far-off points are refused here, so a raw point obeys the same
        // bounds as a grid point.
        return std::isfinite(value) && std::fabs(value) <= ReplayLink::kMaxCoordinate;
    }

    bool atEnd() const { return mAt == mBytes.size(); }
    size_t left() const { return mBytes.size() - mAt; }

private:
    // Only a reference: the string must outlive the reader.
    const std::string& mBytes;
    size_t mAt = 0;
};

bool readGridPoint(Reader& in, int64_t& lastX, int64_t& lastY, ReplayEvent& event) {
    uint64_t dx = 0;
    uint64_t dy = 0;
    if (!in.varint(dx) || !in.varint(dy)) {
        return false;
    }
    const int64_t limit = static_cast<int64_t>(ReplayLink::kMaxCoordinate * kGrid);
    const int64_t stepX = unzigzag(dx);
    const int64_t stepY = unzigzag(dy);
    // The limit is 4096 * 4 = 16384 grid steps, so two valid points lie at most 32768 apart.
    // Testing the step before adding it keeps a hostile varint from overflowing the sums below.
    if (stepX < -2 * limit || stepX > 2 * limit || stepY < -2 * limit || stepY > 2 * limit) {
        return false;
    }
    lastX += stepX;
    lastY += stepY;
    if (lastX < -limit || lastX > limit || lastY < -limit || lastY > limit) {
        return false;
    }
    event.x = static_cast<float>(lastX) / kGrid;
    event.y = static_cast<float>(lastY) / kGrid;
    return true;
}

bool readEvents(Reader& in, uint64_t count, ReplayRecord& record) {
    uint64_t frame = 0;
    int touchId = 0;
    int64_t lastX = 0;
    int64_t lastY = 0;
    // Touch id marks do not add to the list, so the loop counts real events only. It still ends on
    // any input, since each pass takes at least one byte or fails.
    while (record.events.size() < count) {
        uint8_t head = 0;
        if (!in.byte(head)) {
            return false;
        }
        const uint8_t type = head & kTypeMask;
        if (type == kTouchIdMark) {
            // A mark must be exactly 7: a frame step or raw bit in the same byte has no meaning
            // and counts as damage.
            if (head != kTouchIdMark || !in.bounded(touchId, 0, kMaxTouchId)) {
                return false;
            }
            continue;
        }
        if (type > static_cast<uint8_t>(ReplayEvent::Type::KeyBack)) {
            return false;
        }
        uint64_t step = head >> 4;
        if (step == kInlineStepLimit) {
            uint64_t more = 0;
            // Bounding the varint before it is added keeps `step` and `frame` far from overflow.
            // The sum is checked again below, because many small steps can pass the limit as well.
            if (!in.varint(more) || more > ReplayLink::kMaxFrames) {
                return false;
            }
            step += more;
        }
        frame += step;
        if (frame > ReplayLink::kMaxFrames) {
            return false;
        }
        ReplayEvent event;
        event.frame = static_cast<uint32_t>(frame);
        event.type = static_cast<ReplayEvent::Type>(type);
        event.touchId = touchId;
        const bool raw = (head & kRawPoint) != 0;
        if (!isTouch(event.type)) {
            if (raw) {
                return false;
            }
        } else if (raw ? !(in.rawFloat(event.x) && in.rawFloat(event.y))
                       : !readGridPoint(in, lastX, lastY, event)) {
            return false;
        }
        record.events.push_back(event);
    }
    return true;
}

std::variant<ReplayRecord, ReplayLink::Fault> parse(const std::string& bytes, uint32_t levelSetHash) {
    using Fault = ReplayLink::Fault;
    Reader in(bytes);
    uint8_t version = 0;
    if (!in.byte(version)) {
        return Fault::Damaged;
    }
    // Checked before anything else is read, as the layout of the rest depends on it.
    if (version != ReplayRecord::kFormatVersion) {
        return Fault::OtherVersion;
    }
    ReplayRecord record;
    uint64_t value = 0;
    if (!in.little(value, 4)) {
        return Fault::Damaged;
    }
    record.levelSetHash = static_cast<uint32_t>(value);
    uint8_t world = 0;
    uint64_t count = 0;
    // Each event takes at least one byte, so a count above the bytes left cannot be true and is
    // refused before any event is read.
    if (!in.byte(world) || world < 1 || world > kMaxWorld || !in.bounded(record.level, 1, kMaxLevel) ||
        !in.little(record.seed, 6) || !in.varint(record.clockTicks) ||
        !in.bounded(record.coins, 0, kMaxCoins) || !in.bounded(record.score, 0, kMaxScore) ||
        !in.varint(count) || count > in.left()) {
        return Fault::Damaged;
    }
    record.world = world;
    // No clock before 1970 or beyond the year 9999 has made a level.
    if (record.clockTicks > 253402300799ull * 60ull) {
        return Fault::Damaged;
    }
    if (!readEvents(in, count, record) || !in.atEnd()) {
        return Fault::Damaged;
    }
    // Compared last, so that OtherVersion is reported only for a record that is otherwise whole; a
    // broken one is Damaged whatever its hash.
    if (record.levelSetHash != levelSetHash) {
        return Fault::OtherVersion;
    }
    return record;
}

std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::string ReplayLink::encode(const ReplayRecord& record) {
    return toBase64Url(deflateRaw(serialise(record)));
}

std::variant<ReplayRecord, ReplayLink::Fault> ReplayLink::decode(std::string_view text,
                                                                 uint32_t levelSetHash) {
    if (text.size() > kMaxLinkLength) {
        return Fault::Damaged;
    }
    text = trimmed(text);
    // "#replay=ABC" has the key at 1, so 1 + 7 characters go and "ABC" stays. A bare value cannot
    // contain the key by chance, because '=' is not in the alphabet.
    const size_t key = text.find(kFragmentKey);
    if (key != std::string_view::npos) {
        text.remove_prefix(key + std::strlen(kFragmentKey));
    }
    if (text.empty()) {
        return Fault::Damaged;
    }
    const std::optional<std::string> packed = fromBase64Url(text);
    if (!packed) {
        return Fault::Damaged;
    }
    const std::optional<std::string> inflated = inflateRaw(*packed);
    const std::optional<std::string> bytes = inflated ? checked(*inflated) : std::nullopt;
    if (!bytes) {
        return Fault::Damaged;
    }
    return parse(*bytes, levelSetHash);
}

const char* ReplayLink::message(Fault fault) {
    return fault == Fault::OtherVersion ? "This replay was made with another version of Popcomb"
                                        : "This link is damaged";
}
