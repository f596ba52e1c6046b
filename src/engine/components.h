#pragma once
// The components a scene object may carry. Each is plain data the game sets
// and the front end draws; the engine itself steps rigid bodies, scroll views
// and animators once per logic frame.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

class GameObject;
class Game;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct Text {
  std::string text;
  float fontSize = 40;  // canvas pixels
  Color color = Color::white();
  HAlign align = HAlign::Center;
  VAlign valign = VAlign::Middle;
  bool wrap = false;
  bool bold = false;
  // A dark outline keeps numbers readable over busy art.
  float outline = 0;
  Color outlineColor = Color::hex(0x0E1428);
  // Shrink to fit: a label with fitToBox set is drawn at the largest size not
  // above fontSize (nor below minFontSize) at which it fits its box, and what
  // still does not fit is clipped to the box. The fit step (engine/text_metrics.h,
  // run by the game at the end of every frame for the labels shown) writes the
  // size it chose into shownFontSize whenever the text, the box or the sizes
  // change; 0 means fontSize.
  bool fitToBox = false;
  float minFontSize = 24;
  float shownFontSize = 0;
  float drawnFontSize() const { return shownFontSize > 0 ? shownFontSize : fontSize; }
  // What shownFontSize was last worked out for; only the fit step writes it.
  struct Fitted {
    std::string text;
    Vec2 box{-1, -1};
    float fontSize = -1, minFontSize = -1, outline = -1;
    bool bold = false, wrap = false;
    int measurer = -1;  // the measurer generation
  } fitted;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct Image {
  std::string sprite;  // sprite name; empty draws a plain rectangle of `color`
  Color color = Color::white();
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;  // 0..1
  // Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom,
  // 1 from the top. Radial360: starts at the top and runs clockwise.
  int fillOrigin = 0;
  // Stretchable art keeps its corners: inset in canvas pixels (0 = plain stretch).
  float sliceInset = 0;
  bool preserveAspect = false;
  // Whether this image takes pointer input (a lock overlay does; a decoration does not).
  bool raycastTarget = false;
};

struct Slider {
  float value = 0, minValue = 0, maxValue = 1;
  std::string backgroundSprite, fillSprite;
  Color backgroundColor = Color::hex(0x0E1428, 0.85f);
  Color fillColor = Color::white();
  float normalized() const {
    float span = maxValue - minValue;
    if (!(span > 0)) return 0;
    float n = (value - minValue) / span;
    return n < 0 ? 0 : (n > 1 ? 1 : n);
  }
};

struct Button {
  std::function<void()> onClick;
  std::function<void()> onPointerDown;
  std::function<void()> onPointerUp;
  bool interactable = true;
  bool pressed = false;  // while a pointer holds it; drawn darker
};

struct InputField {
  std::string text;
  std::string placeholder;
  int characterLimit = 0;  // 0: no limit (counted in code points)
  bool focused = false;
  float fontSize = 40;
  Color color = Color::hex(0x1B2440);
  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;
};

struct SpriteRenderer {
  std::string sprite;
  Color color = Color::white();
  Vec2 size{1, 1};       // world units at scale 1
  Vec2 pivot{0.5f, 0.5f};  // 0..1 within the sprite, y up
  int sortingOrder = 0;
  bool flipX = false;
};

// A sprite chosen from a frame list by index (hair, costume and opponent bodies).
struct SkinnedSprite {
  std::vector<std::string> frames;
  int frame = 0;
  const std::string& current() const {
    static const std::string none;
    return frame >= 0 && frame < static_cast<int>(frames.size()) ? frames[frame] : none;
  }
};

// Named parameters plus a state the scene's transition rule picks every frame.
struct Animator {
  std::map<std::string, bool> bools;
  std::map<std::string, float> floats;
  std::set<std::string> triggers;
  std::string state = "Idle";
  float stateTime = 0;  // seconds in the current state
  // Returns the next state; triggers are consumed after it runs.
  std::function<std::string(Animator&)> transition;

  void setBool(const std::string& n, bool v) { bools[n] = v; }
  bool getBool(const std::string& n) const { auto it = bools.find(n); return it != bools.end() && it->second; }
  void setFloat(const std::string& n, float v) { floats[n] = v; }
  float getFloat(const std::string& n) const { auto it = floats.find(n); return it == floats.end() ? 0.0f : it->second; }
  void setTrigger(const std::string& n) { triggers.insert(n); }
  bool hasTrigger(const std::string& n) const { return triggers.count(n) != 0; }
  void step(float dt);
};

struct AudioEvent {
  enum class Kind { Play, Stop, Volume } kind = Kind::Play;
  uint32_t sourceId = 0;
  std::string clip;
  float volume = 1;
  bool loop = false;
  bool forGood = false;  // a Stop whose scene is over: a loop need not be kept for its return
};

class AudioSource {
 public:
  std::string clip;
  float volume = 1;
  bool loop = false;

  void play();
  // `forGood`: its scene is over (the object goes, or the title gives way to the gym).
  void stop(bool forGood = false);
  void setVolume(float v);
  bool isPlaying() const { return playing_; }
  int playCount() const { return playCount_; }
  uint32_t id() const { return id_; }

 private:
  friend class GameObject;
  friend class Game;
  Game* game_ = nullptr;
  uint32_t id_ = 0;
  bool playing_ = false;
  int playCount_ = 0;
};

// One body per pickup: an impulse, gravity and drag, stepped at 60 Hz.
struct RigidBody {
  Vec2 velocity;
  float gravityScale = 1;
  float drag = 0;
  float mass = 1;
  bool simulated = true;
  void addImpulse(Vec2 impulse) { velocity += impulse / mass; }
};

struct Camera {
  float orthographicSize = 7;  // half the view height in world units
  Color background = Color::hex(0x1B2440);
};

// Clipped content moved by dragging, with momentum. A drag that scrolled does not
// press the button under it.
struct ScrollView {
  GameObject* content = nullptr;
  float contentHeight = 0;  // canvas pixels
  float scrollY = 0;        // 0 at the top, grows as the content moves up
  float velocity = 0;       // pixels per second
  bool dragging = false;
  float maxScroll(float viewportHeight) const {
    return contentHeight > viewportHeight ? contentHeight - viewportHeight : 0;
  }
};

}  // namespace engine
