/*
 * Checks the byte format of network values and messages: what is written must read back equal, and
 * anything cut short, forged or too large must be refused. Single values go straight through
 * WireWriter and WireReader. Whole messages take the longer path through Frame and Decode, where
 * NetFrame adds and checks a header around the payload. No server or connection is involved, so
 * each test works on plain byte vectors that it can cut or patch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/net/NetFrame.h"
#include "platform/net/NetMessages.h"

using namespace plat;

namespace {

// Gives the bare value with no frame header, so a test can cut or forge it at the byte level.
std::vector<uint8_t> Encode(const NetValue& v) {
    std::vector<uint8_t> out;
    WireWriter(out).Value(v);
    return out;
}

// Mixes scalars, vectors, raw bytes and nested arrays in one value. The second entry needs more
// than 32 bits, the quaternion has unit length (0.36 + 0.64 = 1), and the bytes include a zero,
// which would end a C string early.
NetArray Sample() {
    return NetArray{NetValue(7),
                    NetValue(int64_t(-1) << 40),
                    NetValue(2.5f),
                    NetValue(true),
                    NetValue("Wren"),
                    NetValue(Vector3{1, -2, 3}),
                    NetValue(Quaternion{0, 0.6f, 0, 0.8f}),
                    NetValue(NetBytes{0, 255, 7}),
                    NetValue(NetArray{NetValue(1), NetValue(NetArray{NetValue("x")})})};
}

template <class M>
std::vector<uint8_t> Frame(NetOp op, const M& m) {
    std::vector<uint8_t> out;
    NetFrame::Build(out, op, [&](WireWriter& w) { m.Write(w); });
    return out;
}

// True only if the frame parses, carries the wanted op, and the message uses up the whole payload.
// The reader starts out empty and Parse points it at the payload inside bytes, so it must not
// outlive them.
template <class M>
bool Decode(const std::vector<uint8_t>& bytes, NetOp want, M& m) {
    NetOp op{};
    WireReader r(nullptr, 0);
    if (NetFrame::Parse(bytes.data(), bytes.size(), op, r) != NetFrame::Result::Ok || op != want)
        return false;
    return ReadWhole(r, m);
}

}  // namespace

TEST(Wire, EveryValueTypeRoundTripsAndEveryTruncationIsRefused) {
    NetValue all(Sample());
    auto bytes = Encode(all);
    NetValue back;
    WireReader r(bytes.data(), bytes.size());
    ASSERT_TRUE(r.Value(back));
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(back == all);

    // Tries each length from 0 to one byte short of the whole. Skipping has to fail wherever
    // reading does, or a skipped value could hide a cut that a read would have caught.
    for (size_t n = 0; n < bytes.size(); ++n) {
        WireReader cut(bytes.data(), n);
        NetValue v;
        EXPECT_FALSE(cut.Value(v)) << "prefix of " << n << " bytes";
        WireReader skip(bytes.data(), n);
        EXPECT_FALSE(skip.SkipValue()) << "prefix of " << n << " bytes";
    }
    WireReader skip(bytes.data(), bytes.size());
    EXPECT_TRUE(skip.SkipValue() && skip.AtEnd());
}

// The hand-written cases start with the type tag. For strings, bytes and arrays a four-byte length
// or count follows, here claiming more than the message holds.
TEST(Wire, ForgedFieldsAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    auto nan = Encode(NetValue(std::numeric_limits<float>::quiet_NaN()));
    auto inf = Encode(NetValue(Vector3{0, std::numeric_limits<float>::infinity(), 0}));
    NetArray deep{NetValue(1)};
    // One array to begin with and kMaxDepth wrappings around it make kMaxDepth + 1 levels.
    for (int i = 0; i < WireReader::kMaxDepth; ++i) deep = NetArray{NetValue(deep)};
    const Case cases[] = {
        {"unknown tag", {uint8_t(NetType::Count), 0, 0, 0, 0}},
        {"bool other than 0 or 1", {uint8_t(NetType::Bool), 2}},
        {"string longer than the message", {uint8_t(NetType::String), 10, 0, 0, 0, 'a'}},
        {"bytes longer than the message", {uint8_t(NetType::Bytes), 0xff, 0xff, 0xff, 0xff}},
        // If the count were trusted this would reserve billions of values.
        {"array count beyond the message", {uint8_t(NetType::Array), 0xff, 0xff, 0xff, 0xff, 3, 1, 3, 1}},
        {"NaN", nan},
        {"infinite vector", inf},
        {"arrays nested too deep", Encode(NetValue(deep))},
    };
    for (const auto& c : cases) {
        NetValue v;
        WireReader r(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(r.Value(v)) << c.what;
        // The failure also stays on the reader, so a caller may read several fields and check ok()
        // afterwards.
        EXPECT_FALSE(r.ok()) << c.what;
        WireReader s(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(s.SkipValue()) << c.what;
    }
}

TEST(Wire, PropertyTablesHoldOnlyThePropertyTypes) {
    std::vector<uint8_t> bytes;
    WireWriter w(bytes);
    // A table is a count followed by name and value pairs. It is written by hand here to get a
    // vector into it: a valid value elsewhere, but not a valid property.
    w.U32(1);
    w.String("pose");
    w.Value(NetValue(Vector3{1, 2, 3}));
    PropertyTable t;
    WireReader r(bytes.data(), bytes.size());
    EXPECT_FALSE(r.Properties(t));

    bytes.clear();
    PropertyTable props{{"bots", 4},
                        {"ff", false},
                        {"map", std::string("Nebula")},
                        {"starttime", int64_t(1) << 33},
                        {"time", 7.5f}};
    WireWriter(bytes).Properties(props);
    WireReader ok(bytes.data(), bytes.size());
    ASSERT_TRUE(ok.Properties(t));
    // The table t is reused from the refused read, so equality also shows that no "pose" entry is
    // left in it.
    EXPECT_EQ(t, props);
}

TEST(Wire, FramesCheckVersionLengthAndSize) {
    RpcMsg m;
    m.viewId = 1001;
    m.target = RpcTarget::AllBuffered;
    m.method = "UpdateScore";
    m.args = {NetValue(3), NetValue(1), NetValue(0)};
    auto bytes = Frame(NetOp::Rpc, m);

    RpcMsg back;
    ASSERT_TRUE(Decode(bytes, NetOp::Rpc, back));
    EXPECT_EQ(back.method, "UpdateScore");
    EXPECT_EQ(back.target, RpcTarget::AllBuffered);
    // Wrapped in NetValue to use its comparison, which goes through the array contents.
    EXPECT_TRUE(NetValue(back.args) == NetValue(m.args));

    NetOp op{};
    WireReader r(nullptr, 0);
    auto bad = bytes;
    // The first byte of a frame is its version.
    bad[0] = NetFrame::kVersion + 1;
    EXPECT_EQ(NetFrame::Parse(bad.data(), bad.size(), op, r), NetFrame::Result::BadVersion);
    bad = bytes;
    // The length in the header no longer matches the size of the buffer, one byte too many here
    // and one too few below.
    bad.push_back(0);
    EXPECT_EQ(NetFrame::Parse(bad.data(), bad.size(), op, r), NetFrame::Result::Malformed);
    bad = bytes;
    bad.pop_back();
    EXPECT_EQ(NetFrame::Parse(bad.data(), bad.size(), op, r), NetFrame::Result::Malformed);
    // The zeros do not form a matching length either, yet the answer is TooLarge: the size is
    // judged before the length field.
    std::vector<uint8_t> huge(NetFrame::kMaxMessageBytes + 1, 0);
    EXPECT_EQ(NetFrame::Parse(huge.data(), huge.size(), op, r), NetFrame::Result::TooLarge);

    // A payload with trailing bytes after a well-formed message is refused too.
    NetFrame::Build(bad, NetOp::Rpc, [&](WireWriter& w) {
        m.Write(w);
        w.U8(0);
    });
    EXPECT_FALSE(Decode(bad, NetOp::Rpc, back));
    // An out-of-range target.
    m.target = RpcTarget::Count;
    EXPECT_FALSE(Decode(Frame(NetOp::Rpc, m), NetOp::Rpc, back));
}

TEST(Wire, RoomMessagesRoundTripAndRefuseEveryTruncation) {
    JoinedRoomMsg j;
    j.roomName = "room-1";
    j.actor = 2;
    j.master = 1;
    // Has its top bit set and fills the upper half, so a token squeezed through 32 bits would not
    // compare equal.
    j.token = 0xfeedfacecafebeefull;
    j.maxPlayers = 8;
    j.roomProperties = {{"mode", 1}, {"creator", std::string("Wren")}};
    j.lobbyProperties = {"creator", "mode"};
    PlayerInfo p1{1, "Wren", false, {{"team", 1}}};
    PlayerInfo p2{2, "Ash", true, {}};
    j.players = {p1, p2};
    j.level = "Arena";
    j.serverTime = 12.5;
    auto bytes = Frame(NetOp::JoinedRoom, j);

    JoinedRoomMsg back;
    ASSERT_TRUE(Decode(bytes, NetOp::JoinedRoom, back));
    EXPECT_EQ(back.token, j.token);
    EXPECT_EQ(back.roomProperties, j.roomProperties);
    EXPECT_EQ(back.lobbyProperties, j.lobbyProperties);
    ASSERT_EQ(back.players.size(), 2u);
    EXPECT_EQ(back.players[1].nickName, "Ash");
    EXPECT_TRUE(back.players[1].inactive);
    EXPECT_EQ(back.level, "Arena");

    // Header lengths are patched to match, so only the payload is short.
    for (size_t n = NetFrame::kHeaderBytes; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        // The payload length sits at offset 2 of the header. A cut that keeps 5 payload bytes gets
        // the length 5, for example. Without the patch Parse would refuse the frame as Malformed,
        // and the message's own reading would never be tested.
        WireWriter(cut).PatchU32(2, uint32_t(n - NetFrame::kHeaderBytes));
        EXPECT_FALSE(Decode(cut, NetOp::JoinedRoom, back)) << n;
    }

    RoomListMsg list;
    // The names are deliberately out of alphabetical order, so a sorted container on the way would
    // swap them and fail the comparison below.
    list.rooms.push_back(RoomInfo{"r", 3, 8, true, {{"creator", std::string("Wren")}, {"bots", 4}}});
    RoomListMsg listBack;
    ASSERT_TRUE(Decode(Frame(NetOp::RoomList, list), NetOp::RoomList, listBack));
    ASSERT_EQ(listBack.rooms.size(), 1u);
    EXPECT_EQ(listBack.rooms[0].listed, list.rooms[0].listed) << "listed properties keep their order";

    // The messages added for rejoins and parts: they round trip, a part index must lie within
    // its count, and every truncation is refused.
    RoomListPartMsg part;
    part.index = 1;
    part.count = 3;
    part.rooms = list.rooms;
    RoomListPartMsg partBack;
    ASSERT_TRUE(Decode(Frame(NetOp::RoomListPart, part), NetOp::RoomListPart, partBack));
    EXPECT_EQ(partBack.index, 1);
    EXPECT_EQ(partBack.count, 3);
    ASSERT_EQ(partBack.rooms.size(), 1u);
    // Indexes count from 0, so with a count of 3 the last valid one is 2.
    part.index = 3;
    EXPECT_FALSE(Decode(Frame(NetOp::RoomListPart, part), NetOp::RoomListPart, partBack));
    RejoinMsg rejoin{"room-1", 2, RejoinToken::Generate()};
    RejoinMsg rejoinBack;
    auto rejoinBytes = Frame(NetOp::Rejoin, rejoin);
    ASSERT_TRUE(Decode(rejoinBytes, NetOp::Rejoin, rejoinBack));
    // Tokens are compared through Matches. A freshly generated one is used, so the test cannot
    // depend on a fixed value.
    EXPECT_TRUE(rejoinBack.token.Matches(rejoin.token));
    EXPECT_EQ(rejoinBack.actor, 2);
    for (size_t n = NetFrame::kHeaderBytes; n < rejoinBytes.size(); ++n) {
        std::vector<uint8_t> cut(rejoinBytes.begin(), rejoinBytes.begin() + long(n));
        WireWriter(cut).PatchU32(2, uint32_t(n - NetFrame::kHeaderBytes));
        EXPECT_FALSE(Decode(cut, NetOp::Rejoin, rejoinBack)) << n;
    }
    RejoinTokenMsg token{"room-1", 2, rejoin.token};
    RejoinTokenMsg tokenBack;
    ASSERT_TRUE(Decode(Frame(NetOp::RejoinToken, token), NetOp::RejoinToken, tokenBack));
    EXPECT_TRUE(tokenBack.token.Matches(token.token));

    // Names longer than the service allows are refused on read.
    HelloMsg hello{"6", "eu", std::string(kMaxNameBytes + 1, 'x')};
    HelloMsg helloBack;
    EXPECT_FALSE(Decode(Frame(NetOp::Hello, hello), NetOp::Hello, helloBack));
}
