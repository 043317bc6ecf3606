/*
 * Builds a complete game-play scene in code for the board tests and gives them helpers to drive
 * and inspect it. The constructor sets up services and stored preferences, registers Build as the
 * scene's loader, loads the scene and steps one frame. Build creates the camera, UI, die, levels
 * and piece, then wires them into the controller; later parts use pointers stored by earlier ones,
 * so their order matters. The helpers read those same pointers and are usable once the constructor
 * has finished.
 */
#include "tests/game/board/board_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/audio/audio_source.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/tween/tween_animation.hpp"
#include "game/ads/events_manager.hpp"
#include "game/ui/animations.hpp"
#include "game/ui/choice_mark.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "services/service_host.hpp"

namespace board_test {

using engine::SceneObject;
using engine::vec2;
using engine::vec3;
using engine::vec4;

namespace {
constexpr float kPi = 3.14159265f;
// Where the die stands and where its reading zone lies under it.
const vec3 kDiceRest{0.0f, 0.01f, 0.0f};
const vec3 kZoneCentre{0.0f, -0.6f, 0.0f};
// Tiles lie on a circle away from the die, so taps never hit them.
const vec3 kRingCentre{0.0f, 0.0f, -40.0f};

// Each row pairs a side's place on the die with the rotation that brings it to the bottom. For
// Side2, turning (1, 0, 0) by -90 degrees about z gives (0, -1, 0). A row's index is also its
// index in dice->pos.
struct Face {
  const char* name;
  vec3 direction;    // in the die's own space
  vec3 restingEuler; // turns `direction` to point down
};
const Face kFaces[6] = {
    {"Side1", {0, -1, 0}, {0, 0, 0}},   {"Side2", {1, 0, 0}, {0, 0, -90}},
    {"Side3", {-1, 0, 0}, {0, 0, 90}},  {"Side4", {0, 0, 1}, {90, 0, 0}},
    {"Side5", {0, 0, -1}, {-90, 0, 0}}, {"Side6", {0, 1, 0}, {180, 0, 0}},
};
} // namespace

// Keeps the status and the last text argument, joined as "status:phase"; the two texts between
// them and the number are dropped, so tests cannot tell events apart by those.
void RecordingAnalytics::NewProgressionEvent(services::ProgressionStatus status, std::string_view,
                                             std::string_view, std::string_view phase, int) {
  progression.push_back(std::string(services::ToString(status)) + ":" + std::string(phase));
}

// Counts exact matches of the whole id, so a shared prefix does not count and an id never sent
// gives 0.
size_t RecordingAnalytics::DesignCount(std::string_view id) const {
  size_t n = 0;
  for (const auto& e : designEvents)
    n += e == id ? 1 : 0;
  return n;
}

// Rounds up to whole frames at 45 per second: 0.1 s is 4.5 frames and gives 5. The small
// subtraction keeps a product that floating point leaves just above a whole number from costing an
// extra frame.
int FramesFor(double seconds) {
  return static_cast<int>(std::ceil(seconds * 45.0 - 1e-4));
}

// The harness options are filled in by a lambda in the initializer list because the seed has to be
// set before the harness is constructed.
Board::Board(BoardOptions options)
    : h([&] {
        testing_support::HarnessOptions o;
        o.seed = options.seed;
        return o;
      }()) {
  // The services outlive the scene, as in the game.
  auto& servicesObject = engine().CreateObject("Services");
  auto& host = servicesObject.AddComponent<services::ServiceHost>();
  auto recording = std::make_unique<RecordingAnalytics>();
  // The plain pointer is taken before the move hands ownership to the host, so it stays valid for
  // as long as the host keeps this object.
  analytics = recording.get();
  host.analytics = std::move(recording);
  servicesObject.AddComponent<game::EventsManager>();

  // Preferences are written before the scene loads, so the game's setup finds them. An option left
  // empty writes nothing, which is not the same as storing 0.
  if (options.startingLevel)
    h.prefs().SetInt("STARTING_LEVEL", *options.startingLevel);
  if (options.storedCoins)
    h.prefs().SetInt("Coins", *options.storedCoins);
  if (options.storedStars)
    h.prefs().SetInt("Stars", *options.storedStars);
  // The options are copied into the callback, but the board is captured by pointer, so it must
  // stay at the same address while the scene can be loaded.
  engine().scenes.Register("GamePlay", 3, [this, options](engine::Engine&) { Build(options); });
  h.LoadScene("GamePlay");
  h.Step(); // the first frame: the level is set up
}

// The camera comes before BuildUi, which hands it to the pop-ups; BuildUi comes before BuildDice,
// which binds the re-roll buttons, and before the energy bar, which hangs on the canvas.
// BuildLevels has to fill the level list before the controllers receive it.
void Board::Build(const BoardOptions& options) {
  engine::Engine& e = engine();
  gameControllerObject = &e.CreateObject("GameController");
  gc = &gameControllerObject->AddComponent<game::GameController>();
  if (options.controllers > 1) {
    secondControllerObject = &e.CreateObject("GameController2");
    secondController = &secondControllerObject->AddComponent<game::GameController>();
  }

  auto& cam = e.CreateObject("MainCamera");
  // Looks down at the die from the front.
  cam.localPosition = vec3(0.0f, 3.0f, 8.0f);
  // The pitch aims at the origin, where the die stands: from 3 up and 8 back the angle is
  // atan(3/8), about 20.556 degrees, negative to look down. Moving the camera means working it out
  // again.
  cam.SetLocalEulerAngles(vec3(-20.556f, 0.0f, 0.0f));
  camera = &cam.AddComponent<engine::Camera>();

  auto& cams = e.CreateObject("Cameras");
  cameras = &cams.AddComponent<game::VirtualCameraManager>();
  playerCam = &cams.CreateChild("PlayerCam").AddComponent<engine::VirtualCamera>();
  environmentCam = &cams.CreateChild("EnvironmentCam").AddComponent<engine::VirtualCamera>();
  auto& levelTwo = cams.CreateChild("LevelTwoPlayerCam");
  levelTwoCam = &levelTwo.AddComponent<engine::VirtualCamera>();
  // This camera has the same priority, 10, as the player camera, so it starts inactive to keep the
  // two from competing.
  levelTwo.SetActive(false);
  playerCam->priority = 10;
  environmentCam->priority = 5;
  levelTwoCam->priority = 10;
  cameras->playerCamera = playerCam;
  cameras->environmentCamera = environmentCam;
  cameras->levelTwoPlayerCam = levelTwoCam;
  cameraSettings = &cams.AddComponent<game::CameraSettings>();
  cameraSettings->horizontalFoV = options.sceneFieldOfView;
  cameraSettings->_camera = environmentCam;

  BuildUi();
  BuildDice();
  BuildLevels(options);

  // The piece.
  auto& piece = e.CreateObject("Player");
  player = &piece.AddComponent<game::Player>();
  agent = &piece.AddComponent<engine::PathAgent>();
  agent->speed = options.agentSpeed;
  animator = &piece.AddComponent<engine::Animator>();
  player->playerAnimation = animator;
  player->lockTilesMaterials = {engine::MakeMaterial("punishment", vec4(1, 0, 0, 1)),
                                engine::MakeMaterial("clue", vec4(0, 0, 1, 1)),
                                engine::MakeMaterial("reward", vec4(0, 1, 0, 1))};

  // The energy bar.
  auto& bar = Element(*canvas, "EnergyBar", vec2(0.0f, 0.45f), vec2(500.0f, 50.0f));
  energy = &bar.AddComponent<game::EnergyContainer>();
  // One cell is made for each of kCells, in index order. The images ignore raycasts so that they
  // take no presses, and FilledCells later reads whether each one is enabled.
  for (int i = 0; i < game::EnergyContainer::kCells; ++i) {
    auto& cellObject = Element(bar, "Cell" + std::to_string(i), vec2(0.0f), vec2(40.0f, 40.0f));
    auto& image = cellObject.AddComponent<engine::Image>();
    image.raycastTarget = false;
    auto& cell = cellObject.AddComponent<game::EnergyCell>();
    cell.cellImage = &image;
    energy->energyCells.push_back(&cell);
  }

  // The controller's references.
  gc->player = player;
  gc->rollingDice = dice;
  gc->uiManager = ui;
  gc->energyContainer = energy;
  gc->levels = levels;
  gc->cameraSettings = cameraSettings;
  gc->cameraManager = cameras;
  for (int i = 0; i < 6; ++i) {
    auto& land = e.CreateObject("DiceLand" + std::to_string(i));
    land.SetActive(false);
    diceLands.push_back(&land);
  }
  gc->diceLands = diceLands;
  auto& text = e.CreateObject("TextReference");
  gc->textReference = &text;
  auto& uiCanvasObject = Element(*canvas, "UiCanvas", vec2(0.0f), vec2(10.0f, 10.0f), false);
  gc->uiCanvas = &uiCanvasObject.AddComponent<engine::Canvas>();
  gc->dicePlatform = dicePlatform;
  auto& bg = e.CreateObject("LevelOneBg");
  bg.SetActive(false);
  gc->levelOneBg = &bg;
  // Both controllers work on the same Level objects. The assignment waits until here because the
  // second controller is created before the levels exist.
  if (secondController)
    secondController->levels = levels;
}

// Needs the camera to be set already. It leaves behind the canvas and the UiManager, which
// BuildDice and the rest of Build go on to use.
void Board::BuildUi() {
  engine::Engine& e = engine();
  canvas = &e.CreateObject("Canvas");
  canvas->AddComponent<engine::RectTransform>().stretch = true;
  canvas->AddComponent<engine::Canvas>();
  auto& manager = canvas->CreateChild("UiManager");
  ui = &manager.AddComponent<game::UiManager>();
  ui->popups = &manager.AddComponent<game::Popups>();
  ui->animations = &manager.AddComponent<game::Animations>();
  ui->hints = &manager.AddComponent<game::Hints>();
  ui->readouts = &manager.AddComponent<game::Readouts>();
  ui->popups->mainCam = camera;
  ui->popups->defaultPos = &Element(*canvas, "DefaultPos", vec2(0.0f, 0.1f), vec2(10.0f, 10.0f));

  ui->popups->oneBtnPopUp = MakePopUp<game::OneBtnPopup>("OneBtnPopUp", game::ScreenKind::Notice);
  ui->popups->twoBtnPopUp =
      MakePopUp<game::TwoBtnPopup>("TwoBtnPopUp", game::ScreenKind::EnergyFinished);
  ui->popups->punishmentPopup =
      MakePopUp<game::TwoBtnPopup>("PunishmentPopup", game::ScreenKind::Penalty);
  ui->popups->warningPopUp =
      MakePopUp<game::TwoBtnPopup>("WarningPopUp", game::ScreenKind::LeaveQuestion);

  ui->readouts->starNum = MakeLabel(*canvas, "StarNum");
  ui->readouts->coinsNum = MakeLabel(*canvas, "CoinsNum");
  ui->readouts->starInvestCount = MakeLabel(*canvas, "StarInvestCount");
  ui->readouts->diceNumberBlock = MakeBlock("DiceNumberBlock");
  // The number text is the block's own label, not a second one, so writing either pointer changes
  // the same text.
  ui->readouts->diceNumberText = ui->readouts->diceNumberBlock->dialogue;
  ui->readouts->timerBlock = MakeBlock("TimerBlock");
  auto& pointing = Element(*canvas, "DicePointingCanvas", vec2(0.0f), vec2(10.0f, 10.0f));
  ui->readouts->dicePointingCanvas = &pointing.AddComponent<engine::Canvas>();
  // The canvas component is switched off while its object stays active, so tests must check the
  // component's enabled state here and not activeSelf.
  ui->readouts->dicePointingCanvas->SetEnabled(false);

  // Plain objects: nothing of them takes presses, so taps on the die always reach it; the
  // screens among them are marked as the game's, so the die refuses while one shows.
  const auto object = [this](const char* name, bool active) {
    SceneObject& o = canvas->CreateChild(name);
    o.SetActive(active);
    return &o;
  };
  const auto screen = [&object](const char* name, game::ScreenKind kind) {
    SceneObject* o = object(name, false);
    o->AddComponent<game::GameScreen>().kind = kind;
    return o;
  };
  ui->BackgroundOverlayForDice = object("BackgroundOverlayForDice", false);
  ui->objectiveBg = object("ObjectiveBg", true);
  ui->overlay = object("Overlay", false);
  ui->header = object("Header", true);
  ui->footer = object("Footer", true);
  ui->backgroundOverlay = object("BackgroundOverlay", false);
  ui->backgroundOverlayRedo = object("BackgroundOverlayRedo", false);
  ui->popups->keyFoundPopUp = screen("KeyFoundPopUp", game::ScreenKind::KeyFound);
  ui->keyFound = object("KeyFound", false);
  ui->keyNotFound = object("KeyNotFound", true);
  // The hint lesson's free hint: the button is the HintButton object itself, as in the game.
  ui->hints->hintBtn = MakeButton(*canvas, "HintButton", vec2(0.0f, -0.2f), false);
  ui->hints->HintButton = &ui->hints->hintBtn->gameObject();
  ui->hints->blackscreen = screen("Blackscreen", game::ScreenKind::HintIntroduction);
  ui->popups->hintPopup = screen("HintPopup", game::ScreenKind::Hint);
  ui->animations->freezingEffect = object("FreezingEffect", false);
  ui->hints->hintBtnWithAd = MakeButton(*canvas, "HintBtnWithAd", vec2(0.4f, 0.4f), false);
  ui->DiceReRollCheck = MakeButton(*canvas, "DiceReRollCheck", vec2(-0.3f, -0.4f), false);
  ui->DiceReRollCheckRedo = MakeButton(*canvas, "DiceReRollCheckRedo", vec2(0.3f, -0.4f), false);
}

// Uses the re-roll buttons, so BuildUi must have run. The die is a solid unit cube with six small
// trigger boxes as children, one per side, and the zone beneath it is a trigger as well.
void Board::BuildDice() {
  engine::Engine& e = engine();
  auto& platform = e.CreateObject("DicePlatform");
  platform.localPosition = vec3(0.0f, -1.5f, 0.0f);
  auto& platformCollider = platform.AddComponent<engine::BoxCollider>();
  platformCollider.size = vec3(3.0f, 0.2f, 3.0f);
  platform.SetActive(false);
  dicePlatform = &platform;

  auto& d = e.CreateObject("Dice");
  d.localPosition = kDiceRest;
  dice = &d.AddComponent<game::RollingDice>();
  d.AddComponent<engine::BoxCollider>().size = vec3(1.0f);
  d.AddComponent<engine::RigidBody>();
  dice->audioSource = &d.AddComponent<engine::AudioSource>();
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = "dice";
  dice->diceSound = clip;
  for (const Face& f : kFaces) {
    auto& side = d.CreateChild(f.name);
    // The numbers let just the bottom side reach the zone. Its trigger is centred at 0.01 - 0.45 =
    // -0.44 and spans -0.54 to -0.34, while the zone's top is at -0.5. The die's body ends at
    // -0.49, just above it, and the four side triggers reach down no further than -0.09. Changing
    // a size or position here can break that overlap.
    side.localPosition = f.direction * 0.45f;
    auto& c = side.AddComponent<engine::BoxCollider>();
    c.size = vec3(0.2f);
    c.isTrigger = true;
    // Filled in the order of kFaces, so pos[k] rests on side k + 1. RestDiceOn and RestingIndex
    // depend on this.
    dice->pos.push_back(f.restingEuler);
  }
  d.SetLocalEulerAngles(dice->pos[0]);
  auto& frozen = e.CreateObject("FreezingTile");
  frozen.SetActive(false);
  freezingTile = &frozen;
  dice->freezingTile = freezingTile;
  dice->dicePlatform = dicePlatform;

  auto& z = e.CreateObject("DiceCheckZone");
  z.localPosition = kZoneCentre;
  auto& zc = z.AddComponent<engine::BoxCollider>();
  zc.size = vec3(0.4f, 0.2f, 0.4f);
  zc.isTrigger = true;
  zone = &z.AddComponent<game::DiceCheckZoneScript>();

  // The re-roll buttons roll through the die, as the scene binds them.
  ui->DiceReRollCheck->onClick.AddPersistentListener([this] { dice->DiceRedoo(); });
  ui->DiceReRollCheckRedo->onClick.AddPersistentListener([this] { dice->DiceRedoo(); });
}

void Board::BuildLevels(const BoardOptions& options) {
  engine::Engine& e = engine();
  freshMarker = engine::MakeMaterial("fresh", vec4(1.0f));
  // Neighbours on a circle of radius r are 2r sin(pi/n) apart, and the radius is solved from that.
  // With 4 tiles and a spacing of 2 it is 2 / (2 * 0.707), about 1.41. Below two tiles there is no
  // neighbour, and the formula would divide by zero or nearly so, hence radius 0.
  const int n = options.tilesPerLevel;
  // Tiles `tileSpacing` apart on a circle: the path is a ring in space too.
  const float radius =
      n < 2 ? 0.0f : options.tileSpacing / (2.0f * std::sin(kPi / static_cast<float>(n)));
  for (int l = 0; l < options.levelCount; ++l) {
    auto& root = e.CreateObject("Level" + std::to_string(l));
    // Levels start hidden; showing the one in play is left to the controller.
    root.SetActive(false);
    auto& level = root.AddComponent<game::Level>();
    level.plan = game::DefaultPlan(l); // as the game-play scene gives a level of its place
    for (int i = 0; i < n; ++i) {
      auto& t = root.CreateChild("L" + std::to_string(l) + "T" + std::to_string(i));
      const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
      t.localPosition = kRingCentre + vec3(radius * std::cos(a), 0.0f, radius * std::sin(a));
      auto& tile = t.AddComponent<game::Tile>();
      // Given setups win, tile 0 included. Tile 0 becomes START_TILE just when no setup covers it,
      // and other uncovered tiles keep the defaults of TileSetup. With two setups and five tiles,
      // tiles 2 to 4 are defaults.
      TileSetup setup;
      if (static_cast<size_t>(i) < options.tiles.size())
        setup = options.tiles[static_cast<size_t>(i)];
      else if (i == 0)
        setup.type = game::TileType::START_TILE;
      tile.tileType = setup.type;
      tile.rewardType = setup.reward;
      tile.punishmentType = setup.punishment;
      tile.clueText = "clue " + std::to_string(i);
      // The marker meshes start with the one shared freshMarker material, so a test can tell a
      // changed marker by comparing against it.
      auto& marker = t.CreateChild("Marker");
      marker.SetActive(false);
      marker.CreateChild("MarkerMesh")
          .AddComponent<engine::MeshRenderer>()
          .SetSharedMaterial(freshMarker);
      level.tiles.push_back(&tile);
    }
    levels.push_back(&level);
  }
}

// ---- building blocks ----

SceneObject& Board::Element(SceneObject& parent, std::string name, vec2 anchor, vec2 size,
                            bool active) {
  SceneObject& o = parent.CreateChild(std::move(name));
  // Activity is set before components are added, so a hidden element is already inactive when they
  // arrive.
  o.SetActive(active);
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.anchor = anchor;
  rt.size = size;
  return o;
}

engine::Button* Board::MakeButton(SceneObject& parent, std::string name, vec2 anchor, bool active) {
  SceneObject& o = Element(parent, std::move(name), anchor, vec2(160.0f, 80.0f), active);
  o.AddComponent<engine::Image>();
  return &o.AddComponent<engine::Button>();
}

engine::Text* Board::MakeLabel(SceneObject& parent, std::string name) {
  SceneObject& o = Element(parent, std::move(name), vec2(0.0f), vec2(300.0f, 60.0f));
  return &o.AddComponent<engine::Text>();
}

game::UIText* Board::MakeBlock(std::string name) {
  // The name is copied here, not moved, because the label below is named from it too.
  SceneObject& o = Element(*canvas, name, vec2(0.0f, 0.3f), vec2(200.0f, 100.0f));
  auto& anim = o.AddComponent<engine::TweenAnimation>();
  // The two presets mirror each other: "in" brings the block from 400 above down to its place in
  // 0.3 seconds, and "out" takes it back up.
  anim.presets.push_back({"in", engine::TweenKind::LocalMove, vec3(0, 400, 0), vec3(0.0f), 0.3f,
                          engine::Ease::OutQuad});
  anim.presets.push_back({"out", engine::TweenKind::LocalMove, vec3(0.0f), vec3(0, 400, 0), 0.3f,
                          engine::Ease::OutQuad});
  auto& block = o.AddComponent<game::UIText>();
  block.dialogue = MakeLabel(o, name + "Text");
  return &block;
}

// The root starts inactive and its panel active, so switching the root alone shows or hides the
// whole pop-up, and IsOpen can look at the root's flag.
template <class PopUp> PopUp* Board::MakePopUp(std::string name, game::ScreenKind kind) {
  SceneObject& root = Element(*canvas, name, vec2(0.0f), vec2(1080.0f, 1920.0f), false);
  root.AddComponent<game::GameScreen>().kind = kind;
  SceneObject& panel = Element(root, name + "Panel", vec2(0.0f), vec2(800.0f, 600.0f));
  auto* popUp = &root.AddComponent<PopUp>();
  popUp->infoText = MakeLabel(panel, name + "Info");
  popUp->rewardedCoinsText = MakeLabel(panel, name + "Coins");
  popUp->btnOne = MakeButton(panel, name + "BtnOne", vec2(-0.25f, -0.3f));
  // The second button is compiled in for TwoBtnPopup alone; a plain if would demand a btnTwo
  // member of OneBtnPopup as well.
  if constexpr (std::is_same_v<PopUp, game::TwoBtnPopup>)
    popUp->btnTwo = MakeButton(panel, name + "BtnTwo", vec2(0.25f, -0.3f));
  auto& generic = root.AddComponent<game::GenericPopUp>();
  generic.popUpType = game::GenericPopTypeEnum::Objective;
  generic.popUpTitleImage = &Element(panel, name + "Title", vec2(0.0f, 0.4f), vec2(100.0f, 50.0f))
                                 .AddComponent<engine::Image>();
  generic.infoPopUp = &panel;
  // Runs after the buttons are assigned, since it marks the buttons of the pop-up it is given.
  game::MarkChoices(*popUp, kind); // the roles the game gives its buttons
  return popUp;
}

// ---- helpers of the tests ----

game::Tile& Board::T(size_t i) const {
  // The index refers to the controller's current level, so one must be set; an index past the end
  // throws from at().
  return *gc->currentLevel->tiles.at(i);
}

// Compares addresses, not contents. A tile that is not in the current level, null included, gives
// the tile count, which is no valid index.
size_t Board::IndexOf(const game::Tile* tile) const {
  const auto& tiles = gc->currentLevel->tiles;
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (tiles[i] == tile)
      return i;
  }
  return tiles.size();
}

// Invokes the button's listeners directly, with no tap through the screen. If the pop-up is
// closed, the assertion returns before the press.
void Board::PressObjective() {
  ASSERT_TRUE(IsOpen(ui->popups->oneBtnPopUp)) << "the objective pop-up is not open";
  ui->popups->oneBtnPopUp->btnOne->onClick.Invoke();
}

// Waits up to 5 seconds for the opening notice, dismisses it and steps one more frame so that the
// press can take effect before the test goes on.
void Board::StartPlay() {
  ASSERT_TRUE(h.StepUntil([this] { return IsOpen(ui->popups->oneBtnPopUp); }, 5.0));
  PressObjective();
  h.Step();
}

// Goes through the harness as a real tap on the die, unlike PressObjective, so what lies over the
// die can matter.
void Board::TapDice() {
  h.Tap(dice->gameObject());
}

// The condition is simply that doMove is off, which is also true before a move begins; start the
// move before waiting on this.
bool Board::StepUntilIdle(double maxSeconds) {
  return h.StepUntil([this] { return !player->doMove; }, maxSeconds);
}

// Looks for the piece standing still, IsMove off, while doMove is still on. Once doMove is off as
// well this condition fails, and StepUntilIdle is the one to use.
bool Board::StepUntilLanded(double maxSeconds) {
  return h.StepUntil([this] { return player->doMove && !animator->GetBool("IsMove"); }, maxSeconds);
}

// Compares the world heights of the side objects, so it gives an answer for any orientation, even
// a tilted die. On an exact tie the earlier side in kFaces wins.
std::string Board::DownFace() const {
  const SceneObject& d = dice->gameObject();
  std::string lowest;
  float lowestY = 1e9f;
  for (const Face& f : kFaces) {
    const float y = d.FindChild(f.name)->WorldPosition().y;
    if (y < lowestY) {
      lowestY = y;
      lowest = f.name;
    }
  }
  return lowest;
}

int Board::RestingIndex() const {
  const engine::quat q = dice->gameObject().localRotation;
  for (size_t k = 0; k < dice->pos.size(); ++k) {
    if (std::abs(glm::dot(q, engine::QuatFromEuler(dice->pos[k]))) > 0.9999f)
      return static_cast<int>(k);
  }
  return -1;
}

// Restores the position as well as the rotation, because the zone can read the bottom side only
// from that height. An index past the end of pos throws.
void Board::RestDiceOn(size_t k) {
  SceneObject& d = dice->gameObject();
  d.SetLocalEulerAngles(dice->pos.at(k));
  d.localPosition = kDiceRest;
}

// Sets both the tile the player believes it is on and its place in the world; changing one alone
// would leave them disagreeing.
void Board::PlacePieceOn(size_t i) {
  player->currentTile = &T(i);
  player->gameObject().SetWorldPosition(T(i).gameObject().WorldPosition());
}

// A cell counts as filled when its image component is enabled; whether its object is active plays
// no part.
int Board::FilledCells() const {
  int n = 0;
  for (const auto* cell : energy->energyCells) {
    if (cell->cellImage->enabled())
      ++n;
  }
  return n;
}

// A null pop-up counts as closed. The object's own flag is tested, so a hidden parent would not
// make it closed.
bool Board::IsOpen(const game::UiPopUp* popUp) const {
  return popUp != nullptr && popUp->gameObject().activeSelf();
}

// Matches on the clip name given in BuildDice, so renaming the clip there means changing it here
// too.
int Board::DiceSounds() {
  int n = 0;
  for (const auto& s : h.engine().audio.played()) {
    if (s.clip == "dice")
      ++n;
  }
  return n;
}

} // namespace board_test
