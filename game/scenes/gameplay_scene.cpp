#include "game/scenes/gameplay_scene.hpp"

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/fx/mesh_exploder.hpp"
#include "game/audio/effects_mix.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/board/coin_offers.hpp"
#include "game/board/energy_container.hpp"
#include "game/board/game_controller.hpp"
#include "game/board/store_panel_controller.hpp"
#include "game/scenery/board_framing.hpp"
#include "game/scenes/gameplay_builder.hpp"
#include "game/scenes/scene_art.hpp"
#include "game/scenes/splash_scene.hpp"
#include "game/ui/animations.hpp"
#include "game/ui/hints.hpp"
#include "game/ui/popups.hpp"
#include "game/ui/readouts.hpp"
#include "game/ui/ui_manager.hpp"

namespace game {

namespace gameplay {

engine::MeshRenderer& AddMesh(engine::SceneObject& o, std::shared_ptr<const engine::Mesh> mesh,
                              engine::vec4 color, engine::TexturePtr texture) {
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = std::move(mesh);
  r.SetSharedMaterial(engine::MakeMaterial(o.name(), color, std::move(texture)));
  return r;
}

} // namespace gameplay

namespace {

// The sound manager normally comes with the front end and survives into this scene. When the
// scene is loaded without it (a test, a direct start) it brings its own, whose sliders live on
// the manager's own object: a surviving manager never points into an unloaded scene.
void BringSoundManager(engine::Engine& engine) {
  if (SoundManager::soundManager)
    return;
  engine::SceneObject& root = engine.CreateObject("SoundManager");
  auto source = [&root](const char* name) -> engine::AudioSource& {
    return root.CreateChild(name).AddComponent<engine::AudioSource>();
  };
  const SoundClips clips = MakeSoundClips();
  engine::AudioSource& music = source("MusicAudio");
  music.clip = clips.music;
  music.gain = kMusicGain;
  music.loop = true;
  music.playOnAwake = true;
  engine::AudioSource& click = source("BtnAudio");
  click.clip = clips.click;
  engine::AudioSource& voice = source("EquationAudio");
  engine::AudioSource& effects = source("EffectsAudio");
  engine::SceneObject& sliders = root.CreateChild("VolumeControls");
  auto& volume = sliders.CreateChild("VolumeSlider").AddComponent<engine::Slider>();
  auto& musicVolume = sliders.CreateChild("MusicSlider").AddComponent<engine::Slider>();

  auto& manager = root.AddComponent<SoundManager>();
  manager.btnAudio = &click;
  manager.musicAudio = &music;
  manager.equationAudio = &voice;
  manager.audioSource = &effects;
  manager.volumeSlider = &volume;
  manager.musicSlider = &musicVolume;
  manager.rewardSound = clips.reward;
  manager.punishmentSound = clips.punishment;
  manager.clueSound = clips.clue;
  manager.levelWonSound = clips.levelWon;
  manager.endingSound = clips.ending;
  auto& mix = root.AddComponent<EffectsMix>();
  mix.gain = kEffectsGain;
  mix.Add(click);
  mix.Add(effects);
  volume.onValueChanged.AddPersistentListener([&manager](float) { manager.VolumeController(); });
  musicVolume.onValueChanged.AddPersistentListener(
      [&manager](float) { manager.MusicVolumeController(); });
}

// The store survives scene loads once it exists; the scene's store buttons reach it through
// its slot, and the controller pays offer coins through whichever store is live.
StorePanelController* BringStore(engine::Engine& engine) {
  if (StorePanelController::instance)
    return StorePanelController::instance.get();
  engine::SceneObject& root = engine.CreateObject("StorePanelController");
  auto& store = root.AddComponent<StorePanelController>();
  return &store;
}

} // namespace

void BuildGamePlayScene(engine::Engine& engine, const GameContent& content) {
  // Roots are woken in this order and torn down in the reverse one: the controller and the
  // screen manager come first, so every other component finds them on waking and still finds
  // them while the scene is unloaded.
  auto& controller = engine.CreateObject("GameController").AddComponent<GameController>();
  controller.coinOffers = &controller.gameObject().AddComponent<CoinOffers>();
  auto& ui = engine.CreateObject("UiManager").AddComponent<UiManager>();
  ui.popups = &ui.gameObject().AddComponent<Popups>();
  ui.animations = &ui.gameObject().AddComponent<Animations>();
  ui.hints = &ui.gameObject().AddComponent<Hints>();
  ui.readouts = &ui.gameObject().AddComponent<Readouts>();
  auto& energy = engine.CreateObject("EnergyContainer").AddComponent<EnergyContainer>();
  energy.starPriceStep = content.tuning.economy.energyStarPriceStep;
  energy.starPackages = content.tuning.economy.starPackages;
  controller.uiManager = &ui;
  controller.energyContainer = &energy;
  BringSoundManager(engine);
  controller.storePanelController = BringStore(engine);
  engine.CreateObject("MeshExploder").AddComponent<engine::MeshExploder>();

  const gameplay::Roots roots{engine, content, controller, ui, energy};
  const gameplay::BoardParts board = gameplay::BuildBoard(roots);
  const gameplay::CameraParts cameras = gameplay::BuildCameras(roots, board);
  const gameplay::SceneryParts scenery = gameplay::BuildScenery(roots, board);
  const gameplay::HudParts hud = gameplay::BuildHud(roots, board, scenery);
  gameplay::BuildPopups(roots, hud);
  cameras.framing.top = hud.topBars;
  cameras.framing.bottom = hud.bottomBars;
}

void RegisterGamePlayScene(engine::Engine& engine,
                           const std::shared_ptr<const GameContent>& content) {
  engine.scenes.Register(kGamePlaySceneName, kGamePlayBuildIndex,
                         [content](engine::Engine& e) { BuildGamePlayScene(e, *content); });
}

std::optional<ContentError> RegisterGamePlayScene(engine::Engine& engine,
                                                  const std::string& assetsDir) {
  ContentResult<GameContent> loaded = LoadContent(assetsDir);
  if (!loaded)
    return loaded.error();
  RegisterGamePlayScene(engine, std::make_shared<const GameContent>(std::move(loaded).value()));
  return std::nullopt;
}

} // namespace game
