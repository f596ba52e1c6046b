#pragma once
// A node of the scene tree. Widgets (descendants of a canvas) are laid out in
// canvas pixels from their parent's top-left corner; world objects are placed
// in world units (y up) around their centre.
#include <memory>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/math.h"

namespace engine {

class Behaviour;
class Game;

class GameObject {
 public:
  GameObject(Game* game, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  Vec2 localPosition;      // widget: top-left offset in canvas px; world: centre in world units
  Vec2 localScale{1, 1};
  float localRotation = 0;  // degrees, counter-clockwise (world objects)
  Vec2 size{100, 100};      // widget size in canvas px
  // World objects: the sprites below it are drawn moved together by whole
  // pixels, so a slow sub-pixel drift shows as one step of the whole group.
  bool wholePixels = false;

  // Components (absent unless added).
  std::unique_ptr<Text> text;
  std::unique_ptr<Image> image;
  std::unique_ptr<Slider> slider;
  std::unique_ptr<Button> button;
  std::unique_ptr<InputField> inputField;
  std::unique_ptr<SpriteRenderer> spriteRenderer;
  std::unique_ptr<SkinnedSprite> skinnedSprite;
  std::unique_ptr<Animator> animator;
  std::unique_ptr<AudioSource> audioSource;
  std::unique_ptr<RigidBody> rigidBody;
  std::unique_ptr<Camera> camera;
  std::unique_ptr<ScrollView> scrollView;

  Text& addText();
  Image& addImage();
  Slider& addSlider();
  Button& addButton();
  InputField& addInputField();
  SpriteRenderer& addSpriteRenderer();
  SkinnedSprite& addSkinnedSprite();
  Animator& addAnimator();
  AudioSource& addAudioSource();
  RigidBody& addRigidBody();
  Camera& addCamera();
  ScrollView& addScrollView();

  // Adds a behaviour; the object owns it. Its awake hook runs when the scene
  // build or the template factory that made it has finished.
  template <class T, class... Args>
  T& addBehaviour(Args&&... args) {
    auto b = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *b;
    if constexpr (requires { T::registerInstance(&ref); }) T::registerInstance(&ref);
    attachBehaviour(std::move(b));
    return ref;
  }
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

  // Tree.
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject& createChild(const std::string& childName);
  void setParent(GameObject* newParent);  // keeps local values
  GameObject* findChild(const std::string& childName) const;  // direct or deeper, first in tree order
  int siblingIndex() const;
  void setAsLastSibling();

  // Activity.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  bool destroyed() const { return destroyed_; }
  bool onCanvas() const;  // a widget: below a canvas root
  bool isCanvasRoot() const { return canvasOrder_ >= 0; }
  int canvasOrder() const { return canvasOrder_; }

  // Placement through the parent chain.
  Rect canvasRect() const;    // widgets
  // The same from the parent's rectangle and accumulated scale, for walks that
  // go down the tree (each widget costs one step, not one per ancestor).
  Rect canvasRectUnder(const Rect& parentRect, Vec2 parentScale) const;
  Vec2 canvasScale() const;   // accumulated scale of a widget
  Vec2 worldPosition() const; // world objects
  Vec2 worldScale() const;
  float worldRotation() const;
  void setWorldPosition(Vec2 p);

  Game& game() const { return *game_; }

 private:
  friend class Game;
  void attachBehaviour(std::unique_ptr<Behaviour> b);
  void notifyActiveChanged(bool nowActive);

  Game* game_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  int canvasOrder_ = -1;
};

}  // namespace engine
