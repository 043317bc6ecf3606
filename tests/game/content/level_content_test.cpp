/*
 * Feeds the content reader JSON text, a folder on disk and levels built in code, then checks
 * either the content that comes back or the error that refuses it. The error tables spoil valid
 * pieces and compare the error's kind, its place and a part of its message. Faulty tiles go into
 * the second of two levels, so an error that named the first by default would be noticed. Levels
 * are read against a tuning because the automatic layout takes its spacing from there. The tuning
 * cases edit one valid JSON text by search and replace.
 */
#include "game/content/level_content.hpp"
#include "tests/support/test_assets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

namespace {

using game::ContentErrorKind;

// A valid tuning, to read levels against.
game::TuningContent Tuning() {
  // Only the orientations are set here; tileSpacing and the rest keep what a default-constructed
  // TuningContent holds.
  game::TuningContent t;
  // The same rotations as in kTuningJson, in degrees: no turn, a quarter turn each way about x and
  // about z, and a half turn about x. Each puts a different face down, as the reader demands.
  t.dicePos = {{0, 0, 0}, {90, 0, 0}, {0, 0, -90}, {0, 0, 90}, {-90, 0, 0}, {180, 0, 0}};
  return t;
}

// The cases of TuningErrors look for their fragments in this text character by character, so even
// a space added inside the pos list would stop some of them. It also has to stay a complete
// object, since one test nests it as the value of "tuning".
const char* kTuningJson = R"({
  "dice": {"size": 1.4, "pos": [[0,0,0],[90,0,0],[0,0,-90],[0,0,90],[-90,0,0],[180,0,0]]},
  "player": {"speed": 5, "angularSpeed": 720},
  "board": {"tileSpacing": 2.4},
  "camera": {"horizontalFoV": 38.55, "blendTime": 1.5},
  "loadingSpeed": 0.5
})";

// {"levels": [ <level 0 ok>, <level 1 with these tiles> ]}
std::string TwoLevels(const std::string& secondLevelTiles) {
  // The tiles are spliced in as comma-separated objects, without the brackets of their list. The
  // first level is valid, so an error must come from the second.
  return R"({"levels": [
    {"name": "First", "tiles": [{"kind": "START_TILE"}, {"kind": "KEY"}, {"kind": "EXITDOOR"}]},
    {"name": "Second", "tiles": [)" +
         secondLevelTiles + "]}]}";
}

// For a wrong count, tile is -1 when the key or door is missing and the index of the second one
// when there are two: start, door, key, door gives 3.
struct BadLevelCase {
  const char* name;
  std::string tiles; // of level index 1
  ContentErrorKind kind;
  int tile;           // expected tile index, -1 for the level as a whole
  const char* needle; // part of the message
};

class LevelContentErrors : public testing::TestWithParam<BadLevelCase> {};

TEST_P(LevelContentErrors, NameTheFileTheLevelAndTheTile) {
  const BadLevelCase& c = GetParam();
  auto result = game::ParseLevels(TwoLevels(c.tiles), "levels.json", Tuning());
  ASSERT_FALSE(result.ok());
  const game::ContentError& e = result.error();
  EXPECT_EQ(e.kind, c.kind) << e.Message();
  EXPECT_EQ(e.file, "levels.json");
  EXPECT_EQ(e.level, 1) << e.Message();
  EXPECT_EQ(e.tile, c.tile) << e.Message();
  EXPECT_NE(e.Message().find(c.needle), std::string::npos) << e.Message();
  EXPECT_EQ(e.Message().rfind("levels.json: levels[1]", 0), 0u) << e.Message();
}

const char* kStart = R"({"kind": "START_TILE"})";
const char* kKey = R"({"kind": "KEY"})";
const char* kDoor = R"({"kind": "EXITDOOR"})";

// The separator goes before a part once out holds text, so Join({kStart, kDoor}) gives two objects
// with one ", " between them and none at the ends.
std::string Join(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts)
    out += (out.empty() ? "" : ", ") + p;
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelContentErrors,
    testing::Values(
        BadLevelCase{"UnknownKind", Join({kStart, R"({"kind": "KYE"})", kKey, kDoor}),
                     ContentErrorKind::UnknownValue, 1, "unknown tile kind \"KYE\""},
        BadLevelCase{"UnknownReward",
                     Join({kStart, R"({"kind": "REWARD", "reward": "GOLD"})", kKey, kDoor}),
                     ContentErrorKind::UnknownValue, 1, "unknown reward type \"GOLD\""},
        BadLevelCase{
            "UnknownPunishment",
            Join({kStart, kKey, R"({"kind": "PUNISHMENT", "punishment": "MOVE_5"})", kDoor}),
            ContentErrorKind::UnknownValue, 2, "MOVE_2_BACKWARDS"},
        BadLevelCase{"UnknownGround",
                     Join({kStart, kKey, kDoor, R"({"kind": "CLUE", "texture": "SAND"})"}),
                     ContentErrorKind::UnknownValue, 3, "unknown ground texture \"SAND\""},
        BadLevelCase{"KindIsNotAName", Join({kStart, R"({"kind": 3})", kKey, kDoor}),
                     ContentErrorKind::WrongType, 1, "found number"},
        BadLevelCase{"KindMissing", Join({kStart, R"({"clue": "x"})", kKey, kDoor}),
                     ContentErrorKind::MissingField, 1, "needs a kind"},
        BadLevelCase{"MisspeltField",
                     Join({kStart, R"({"kind": "CLUE", "clu": "x"})", kKey, kDoor}),
                     ContentErrorKind::UnknownField, 1, "unknown field \"clu\""},
        BadLevelCase{"RewardOnAClue",
                     Join({kStart, R"({"kind": "CLUE", "reward": "GEMS"})", kKey, kDoor}),
                     ContentErrorKind::MisplacedField, 1, "only REWARD tiles"},
        BadLevelCase{"OneTile", kStart, ContentErrorKind::TooFewTiles, -1, "at least two tiles"},
        BadLevelCase{"NoKey", Join({kStart, kDoor}), ContentErrorKind::KeyCount, -1,
                     "exactly one KEY"},
        BadLevelCase{"TwoKeys", Join({kStart, kKey, kKey, kDoor}), ContentErrorKind::KeyCount, 2,
                     "this one has 2"},
        BadLevelCase{"NoExitDoor", Join({kStart, kKey}), ContentErrorKind::ExitDoorCount, -1,
                     "exactly one EXITDOOR"},
        BadLevelCase{"TwoExitDoors", Join({kStart, kDoor, kKey, kDoor}),
                     ContentErrorKind::ExitDoorCount, 3, "this one has 2"},
        BadLevelCase{"FirstTileNotStart", Join({kKey, kStart, kDoor}),
                     ContentErrorKind::FirstTileNotStart, 0, "must be START_TILE, found KEY"},
        BadLevelCase{"SomePositionsMissing",
                     Join({R"({"kind": "START_TILE", "position": [0, 0]})", kKey,
                           R"({"kind": "EXITDOOR", "position": [5, 0]})"}),
                     ContentErrorKind::PositionsIncomplete, 1, "no position"},
        BadLevelCase{"TilesWithinReach",
                     Join({R"({"kind": "START_TILE", "position": [0, 0]})",
                           R"({"kind": "KEY", "position": [1.5, 0]})",
                           R"({"kind": "EXITDOOR", "position": [4, 0]})"}),
                     ContentErrorKind::TilesTooClose, 1, "from tile 0"},
        // 1e39 is a finite double but no float: once read as infinity, and two tiles at
        // infinity passed the spacing check.
        BadLevelCase{"PositionBeyondTheFloats",
                     Join({R"({"kind": "START_TILE", "position": [0, 0]})",
                           R"({"kind": "KEY", "position": [1e39, 0]})",
                           R"({"kind": "EXITDOOR", "position": [1e39, 5]})"}),
                     ContentErrorKind::OutOfRange, 1, "must lie between -1000 and 1000"},
        // A walk to a tile this far never arrives: the piece's steps are lost in the rounding.
        BadLevelCase{"PositionTooFarForAWalk",
                     Join({R"({"kind": "START_TILE", "position": [0, 0]})",
                           R"({"kind": "KEY", "position": [5, 0]})",
                           R"({"kind": "EXITDOOR", "position": [0, -1e30]})"}),
                     ContentErrorKind::OutOfRange, 2, "found -1e+30"},
        BadLevelCase{"ControlCharactersInAName",
                     Join({kStart, R"({"kind": "K\u001b[2JEY"})", kKey, kDoor}),
                     ContentErrorKind::UnknownValue, 1, R"(unknown tile kind "K\u001b[2JEY")"},
        BadLevelCase{"ControlCharactersInAField",
                     Join({kStart, R"({"kind": "CLUE", "c\u001b]0;x\u0007": 1})", kKey, kDoor}),
                     ContentErrorKind::UnknownField, 1, R"(unknown field "c\u001b]0;x\u0007")"},
        BadLevelCase{"PositionNotAPair",
                     Join({R"({"kind": "START_TILE", "position": [0]})", kKey, kDoor}),
                     ContentErrorKind::WrongType, 0, "array of 2 numbers"}),
    [](const testing::TestParamInfo<BadLevelCase>& info) { return info.param.name; });

TEST(LevelContent, MessagesCarryNoControlCharacters) {
  auto result = game::ParseLevels(
      TwoLevels(Join({kStart, R"({"kind": "\u001b]0;owned\u0007\u009b2J"})", kKey, kDoor})),
      "levels.json", Tuning());
  ASSERT_FALSE(result.ok());
  const std::string message = result.error().Message();
  // The cast matters where char is signed: a UTF-8 byte such as 0xc2 would be negative there and
  // count as below 0x20.
  for (const char c : message)
    EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) << message;
  // U+009B is a control character too, but UTF-8 writes it as the bytes c2 9b, which both pass the
  // loop above; a search for the pair is needed to find it.
  EXPECT_EQ(message.find("\xc2\x9b"), std::string::npos) << message;
}

TEST(LevelContent, DeepNestingIsRefusedWithItsPlace) {
  // The brackets balance, so depth is the only thing the parser can object to. One that recursed
  // for each bracket without a limit could run out of stack here.
  const std::string text =
      "{\"levels\": " + std::string(200'000, '[') + std::string(200'000, ']') + "}";
  auto result = game::ParseLevels(text, "levels.json", Tuning());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().kind, ContentErrorKind::Malformed);
  // The text before the first bracket takes 11 columns, so bracket n stands in column 11 + n. The
  // root object is the first level of nesting, which makes the 32nd bracket the 33rd level, the
  // first beyond the limit.
  EXPECT_EQ(result.error().column, 11 + 32); // the 32nd bracket, inside the root object
  EXPECT_NE(result.error().Message().find("nested more than 32 deep"), std::string::npos)
      << result.error().Message();
}

// The spacing check compared every pair (200,000 tiles took 39 s); a grid finds the same tiles.
TEST(LevelContent, TilesTooCloseAreFoundAmongMany) {
  // Builds a square of side * side tiles, row by row and 2 apart, with the extra tile last at
  // index side * side. Start, key and door take the first three places to satisfy the count rules,
  // so side must be at least 2.
  const auto level = [](size_t side, std::optional<engine::vec2> extra) {
    game::LevelContent l;
    for (size_t i = 0; i < side * side; ++i) {
      game::TileContent t;
      t.kind = i == 0   ? game::TileType::START_TILE
               : i == 1 ? game::TileType::KEY
               : i == 2 ? game::TileType::EXITDOOR
                        : game::TileType::CLUE;
      // The remainder is the column and the quotient the row. From -990, 400 tiles reach -990 + 2
      // * 399 = -192, well inside the bound of 1000 either way.
      t.position = engine::vec2(-990.0f + 2.0f * static_cast<float>(i % side),
                                -990.0f + 2.0f * static_cast<float>(i / side));
      l.tiles.push_back(t);
    }
    if (extra) {
      game::TileContent t;
      t.kind = game::TileType::CLUE;
      t.position = extra;
      l.tiles.push_back(t);
    }
    return std::vector<game::LevelContent>{l};
  };
  auto spread = level(400, std::nullopt); // 160,000 tiles 2 apart
  EXPECT_EQ(game::ValidateLevels(spread, "code", Tuning()), std::nullopt);

  // Beside tile 400 * 123 + 45 (and within reach of it alone), across a cell border.
  auto crowded = level(400, engine::vec2(-990.0f + 2.0f * 45 + 0.9f, -990.0f + 2.0f * 123));
  const auto e = game::ValidateLevels(crowded, "code", Tuning());
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, ContentErrorKind::TilesTooClose);
  // The extra tile follows the 400 * 400 of the grid, whose indices end at 159,999, and the later
  // tile of a pair is the one reported.
  EXPECT_EQ(e->tile, 160'000);
  // Tile 49,245 stands in column 45 of row 123, at (-900, -744), and the extra tile at (-899.1,
  // -744), 0.9 away.
  EXPECT_NE(e->Message().find("from tile " + std::to_string(400 * 123 + 45)), std::string::npos)
      << e->Message();

  // Content made in code gets the same bound as content from a file.
  auto far = level(2, engine::vec2(std::numeric_limits<float>::infinity(), 0.0f));
  const auto outside = game::ValidateLevels(far, "code", Tuning());
  ASSERT_TRUE(outside);
  // Infinity is infinitely far from the four grid tiles, so a spacing check would let it pass; the
  // range check has to catch it.
  EXPECT_EQ(outside->kind, ContentErrorKind::OutOfRange);
  EXPECT_EQ(outside->tile, 4);
}

TEST(LevelContent, MalformedJsonGivesLineAndColumn) {
  // The parser notices the comma after "KEY" only at the brace that follows. Lines and columns
  // count from 1: in the third line the text before "KEY" ends at column 13, "KEY" takes 14 to 18,
  // the comma 19 and the brace 20.
  const std::string text = "{\"levels\": [\n  {\"tiles\": [\n    {\"kind\": \"KEY\",}\n]}]}";
  auto result = game::ParseLevels(text, "levels.json", Tuning());
  ASSERT_FALSE(result.ok());
  const game::ContentError& e = result.error();
  EXPECT_EQ(e.kind, ContentErrorKind::Malformed);
  EXPECT_EQ(e.line, 3);
  EXPECT_EQ(e.column, 20);
  EXPECT_EQ(e.Message().rfind("levels.json:3:20: not valid JSON", 0), 0u) << e.Message();
}

TEST(LevelContent, EmptyLevelListIsRefused) {
  auto result = game::ParseLevels(R"({"levels": []})", "levels.json", Tuning());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().kind, ContentErrorKind::NoLevels);
}

TEST(LevelContent, ReadsEveryFieldOfATile) {
  // Each tile carries only fields its kind accepts. The positions are 3 apart to pass the spacing
  // check, and every tile has one because a partly placed level is refused.
  auto result = game::ParseLevels(
      TwoLevels(R"({"kind": "START_TILE", "texture": "GRASS", "position": [0, 10]},
                  {"kind": "PUNISHMENT", "punishment": "MOVE_3_BACKWARDS", "texture": "LAVA",
                   "position": [3, 10]},
                  {"kind": "REWARD", "reward": "NO_ENERGY_CONSUME", "position": [6, 10]},
                  {"kind": "CLUE", "clue": "Look left", "position": [9, 10]},
                  {"kind": "KEY", "position": [12, 10]},
                  {"kind": "EXITDOOR", "position": [15, 10]})"),
      "levels.json", Tuning());
  ASSERT_TRUE(result.ok()) << result.error().Message();
  const game::LevelContent& level = result.value()[1];
  EXPECT_EQ(level.name, "Second");
  ASSERT_EQ(level.tiles.size(), 6u);
  EXPECT_EQ(level.tiles[0].texture, game::TextureType::GRASS);
  EXPECT_EQ(level.tiles[1].punishment, game::PunishmentType::MOVE_3_BACKWARDS);
  EXPECT_EQ(level.tiles[1].texture, game::TextureType::LAVA);
  EXPECT_EQ(level.tiles[2].reward, game::RewardType::NO_ENERGY_CONSUME);
  EXPECT_EQ(level.tiles[3].clue, "Look left");
  EXPECT_EQ(level.tiles[4].kind, game::TileType::KEY);
  EXPECT_EQ(*level.tiles[5].position, engine::vec2(15, 10));
}

TEST(LevelContent, LevelWithoutPositionsIsLaidOnACircleAtTheTuningSpacing) {
  auto result = game::ParseLevels(TwoLevels(Join({kStart, kKey, kDoor, R"({"kind": "CLUE"})"})),
                                  "levels.json", Tuning());
  ASSERT_TRUE(result.ok()) << result.error().Message();
  const auto& tiles = result.value()[1].tiles;
  ASSERT_EQ(tiles.size(), 4u);
  for (size_t i = 0; i < tiles.size(); ++i) {
    ASSERT_TRUE(tiles[i].position.has_value());
    // The remainder leads from tile 3 back to tile 0, so the gap that closes the ring is measured
    // too. The distance is straight, not along the circle.
    const float d = glm::distance(*tiles[i].position, *tiles[(i + 1) % 4].position);
    EXPECT_NEAR(d, Tuning().tileSpacing, 1e-4f);
  }
}

TEST(LevelContent, SmallestPlayableLevelIsStartKeyAndDoor) {
  // Two tiles make a path, but a playable level also needs its key and its door.
  auto two = game::ParseLevels(TwoLevels(Join({kStart, kKey})), "levels.json", Tuning());
  ASSERT_FALSE(two.ok());
  // Two tiles satisfy the minimum and the one key is there, so the missing door is what remains to
  // report.
  EXPECT_EQ(two.error().kind, ContentErrorKind::ExitDoorCount);
  auto three = game::ParseLevels(TwoLevels(Join({kStart, kKey, kDoor})), "levels.json", Tuning());
  EXPECT_TRUE(three.ok());
}

struct BadTuningCase {
  const char* name;
  // Must occur in kTuningJson exactly as written; only the first match is replaced.
  std::string from;
  std::string to;
  ContentErrorKind kind;
  const char* field;
};

class TuningErrors : public testing::TestWithParam<BadTuningCase> {};

TEST_P(TuningErrors, NameTheField) {
  const BadTuningCase& c = GetParam();
  std::string text = kTuningJson;
  const auto at = text.find(c.from);
  // Without this stop, replace would get npos and throw std::out_of_range, hiding that the
  // fragment no longer matches the text.
  ASSERT_NE(at, std::string::npos);
  text.replace(at, c.from.size(), c.to);
  auto result = game::ParseTuning(text, "tuning.json");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().kind, c.kind) << result.error().Message();
  EXPECT_EQ(result.error().field, c.field) << result.error().Message();
  EXPECT_EQ(result.error().Message().rfind("tuning.json: ", 0), 0u);
}

// Removing a section or the last orientation takes a comma along, so the JSON stays valid and the
// content check is what fails. In OneFaceTwice 450 is 360 + 90, the same turn as dice.pos[1], and
// the later entry, index 4, is named. Renaming loadingSpeed leaves it missing as well; the unknown
// name is what gets reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, TuningErrors,
    testing::Values(BadTuningCase{"FiveOrientations", ",[180,0,0]]", "]",
                                  ContentErrorKind::TooFewOrientations, "dice.pos"},
                    BadTuningCase{"OrientationOfTwo", "[0,0,90]", "[0,90]",
                                  ContentErrorKind::WrongType, "dice.pos[3]"},
                    // The same face down on every roll: some counts can never come.
                    BadTuningCase{"SixTimesTheSameOrientation",
                                  "[[0,0,0],[90,0,0],[0,0,-90],[0,0,90],[-90,0,0],[180,0,0]]",
                                  "[[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]]",
                                  ContentErrorKind::SameFaceDown, "dice.pos[1]"},
                    BadTuningCase{"OneFaceTwice", "[0,0,90],[-90,0,0]", "[0,0,90],[450,0,0]",
                                  ContentErrorKind::SameFaceDown, "dice.pos[4]"},
                    BadTuningCase{"OrientationBeyondTheFloats", "[0,0,90]", "[0,0,1e39]",
                                  ContentErrorKind::OutOfRange, "dice.pos[3][2]"},
                    BadTuningCase{"SpeedNotANumber", "\"speed\": 5", "\"speed\": \"fast\"",
                                  ContentErrorKind::WrongType, "player.speed"},
                    BadTuningCase{"SpacingWithinReach", "\"tileSpacing\": 2.4",
                                  "\"tileSpacing\": 1.5", ContentErrorKind::OutOfRange,
                                  "board.tileSpacing"},
                    BadTuningCase{"MissingSection",
                                  "\"camera\": {\"horizontalFoV\": 38.55, \"blendTime\": 1.5},", "",
                                  ContentErrorKind::MissingField, "camera"},
                    BadTuningCase{"UnknownSection", "\"loadingSpeed\"", "\"loadSpeed\"",
                                  ContentErrorKind::UnknownField, "loadSpeed"}),
    [](const testing::TestParamInfo<BadTuningCase>& info) { return info.param.name; });

TEST(LevelContent, AssetsLoadWithSixLevelsAndSixOrientations) {
  auto result = game::LoadContent(testing_support::kAssetsDir);
  ASSERT_TRUE(result.ok()) << result.error().Message();
  const game::GameContent& c = result.value();
  EXPECT_EQ(c.levels.size(), 6u);
  EXPECT_EQ(c.tuning.dicePos.size(), 6u);
  // These limits bind the levels in the assets folder, not the reader, which accepts three tiles.
  // Adding a level there means changing the count of six above.
  for (const game::LevelContent& level : c.levels) {
    EXPECT_GE(level.tiles.size(), 16u) << level.name;
    EXPECT_LE(level.tiles.size(), 24u) << level.name;
    EXPECT_FALSE(level.hint.empty()) << level.name;
    for (const game::TileContent& t : level.tiles) {
      // The reader itself takes a CLUE without text, so this check is what notices an empty one
      // among the assets.
      if (t.kind == game::TileType::CLUE) {
        EXPECT_FALSE(t.clue.empty()) << level.name;
      }
    }
  }
}

TEST(LevelContent, MissingFileIsNamed) {
  auto result = game::LoadContent("no/such/folder");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().kind, ContentErrorKind::Unreadable);
  EXPECT_EQ(result.error().file, "no/such/folder/tuning.json");
}

TEST(LevelContent, OneDocumentCarriesLevelsAndTuning) {
  const std::string text = std::string(R"({"tuning": )") + kTuningJson +
                           R"(, "levels": [{"tiles": [{"kind": "START_TILE"}, {"kind": "KEY"},
                              {"kind": "EXITDOOR"}]}]})";
  auto result = game::ParseContent(text, "inline");
  ASSERT_TRUE(result.ok()) << result.error().Message();
  EXPECT_EQ(result.value().levels.size(), 1u);
  EXPECT_FLOAT_EQ(result.value().tuning.playerSpeed, 5.0f);

  // The empty level list is a fault as well, but the tuning's is the one expected. The source is
  // called inline, so the "tuning." sought below cannot come from a file name.
  auto bad = game::ParseContent(std::string(R"({"tuning": {"dice": 1}, "levels": []})"), "inline");
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.error().Message().find("tuning."), std::string::npos) << bad.error().Message();
}

} // namespace
