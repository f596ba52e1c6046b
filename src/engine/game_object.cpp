/*
 * Keeps the scene tree: nodes own their children, components and behaviours, and raw parent
 * pointers lead back up. Changes to the tree and to activity are reported to the game, which holds
 * the root objects and is told of new behaviours. Placement is not cached: rectangles, positions,
 * scales and activity are worked out from the parent chain on each call, so a change in an
 * ancestor shows at the next query. Widgets use the canvas functions and world objects the world
 * ones.
 */
#include "engine/game_object.h"

#include <algorithm>
#include <cmath>

#include "engine/behaviour.h"
#include "engine/game.h"

namespace engine {

GameObject::GameObject(Game* game, std::string n) : name(std::move(n)), game_(game) {}
GameObject::~GameObject() = default;

Text& GameObject::addText() { if (!text) text = std::make_unique<Text>(); return *text; }
Image& GameObject::addImage() { if (!image) image = std::make_unique<Image>(); return *image; }
Slider& GameObject::addSlider() { if (!slider) slider = std::make_unique<Slider>(); return *slider; }
Button& GameObject::addButton() { if (!button) button = std::make_unique<Button>(); return *button; }
InputField& GameObject::addInputField() { if (!inputField) inputField = std::make_unique<InputField>(); return *inputField; }
SpriteRenderer& GameObject::addSpriteRenderer() { if (!spriteRenderer) spriteRenderer = std::make_unique<SpriteRenderer>(); return *spriteRenderer; }
SkinnedSprite& GameObject::addSkinnedSprite() { if (!skinnedSprite) skinnedSprite = std::make_unique<SkinnedSprite>(); return *skinnedSprite; }
// The game is told inside the check, so a repeated call returns the same animator without
// reporting the object twice.
Animator& GameObject::addAnimator() {
  if (!animator) { animator = std::make_unique<Animator>(); game_->componentAdded(this, 'a'); }
  return *animator;
}
RigidBody& GameObject::addRigidBody() {
  if (!rigidBody) { rigidBody = std::make_unique<RigidBody>(); game_->componentAdded(this, 'r'); }
  return *rigidBody;
}
Camera& GameObject::addCamera() { if (!camera) camera = std::make_unique<Camera>(); return *camera; }
ScrollView& GameObject::addScrollView() {
  if (!scrollView) { scrollView = std::make_unique<ScrollView>(); game_->componentAdded(this, 's'); }
  return *scrollView;
}

AudioSource& GameObject::addAudioSource() {
  if (!audioSource) {
    audioSource = std::make_unique<AudioSource>();
    audioSource->game_ = game_;
    audioSource->id_ = game_->newAudioSourceId();
  }
  return *audioSource;
}

// Both back pointers are set before the game hears of the behaviour. The raw pointer is taken
// first because the move empties b.
void GameObject::attachBehaviour(std::unique_ptr<Behaviour> b) {
  b->game_ = game_;
  b->object_ = this;
  Behaviour* raw = b.get();
  behaviours_.push_back(std::move(b));
  game_->behaviourAdded(raw);
}

GameObject& GameObject::createChild(const std::string& childName) {
  auto child = std::make_unique<GameObject>(game_, childName);
  child->parent_ = this;
  children_.push_back(std::move(child));
  return *children_.back();
}

void GameObject::setParent(GameObject* newParent) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Holds ownership between the two lists. Erasing the old slot without moving the pointer out
  // first would delete this object in the middle of its own method.
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == this; });
    self = std::move(*it);
    sib.erase(it);
  } else {
    self = game_->releaseRoot(this);
  }
  parent_ = newParent;
  game_->objectShown();
  if (newParent) newParent->children_.push_back(std::move(self));
  else game_->rootAdopted(std::move(self));
}

// Depth first: a match deep inside the first child wins over a direct second child of that name.
// The object itself is not tested.
GameObject* GameObject::findChild(const std::string& childName) const {
  for (auto& c : children_) {
    if (c->name == childName) return c.get();
    if (auto* f = c->findChild(childName)) return f;
  }
  return nullptr;
}

// A root gives 0, the same as a first child.
int GameObject::siblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::setAsLastSibling() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == this; });
  // Moves this one to the end and keeps the others in order: B in A, B, C, D gives A, C, D, B.
  std::rotate(it, it + 1, sib.end());
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* p = this; p; p = p->parent_)
    if (!p->activeSelf_) return false;
  return true;
}

void GameObject::setActive(bool active) {
  if (active == activeSelf_) return;
  // Under an inactive parent the flag changes but no hooks run, since the object stays hidden
  // either way.
  bool parentActive = !parent_ || parent_->activeInHierarchy();
  activeSelf_ = active;
  if (active) game_->objectShown();
  if (parentActive) notifyActiveChanged(active);
}

// Children switched off themselves are skipped with their whole subtree, because their effective
// state did not change.
void GameObject::notifyActiveChanged(bool nowActive) {
  for (auto& b : behaviours_)
    if (b->awoken_ && b->enabled) nowActive ? b->onEnable() : b->onDisable();
  for (auto& c : children_)
    if (c->activeSelf_) c->notifyActiveChanged(nowActive);
}

bool GameObject::onCanvas() const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p->isCanvasRoot()) return true;
  return false;
}

Vec2 GameObject::canvasScale() const {
  Vec2 s = localScale;
  for (const GameObject* p = parent_; p && !p->isCanvasRoot(); p = p->parent_)
    s = {s.x * p->localScale.x, s.y * p->localScale.y};
  return s;
}

Rect GameObject::canvasRect() const {
  if (isCanvasRoot() || !parent_) return {0, 0, kCanvasWidth, kCanvasHeight};
  // canvasScale() starts with the object's own scale, so a root parent is given 1, 1 to keep its
  // localScale out.
  return canvasRectUnder(parent_->canvasRect(), parent_->isCanvasRoot() ? Vec2{1, 1} : parent_->canvasScale());
}

Rect GameObject::canvasRectUnder(const Rect& pr, Vec2 ps) const {
  if (isCanvasRoot() || !parent_) return {0, 0, kCanvasWidth, kCanvasHeight};
  // With the parent at 100, 50 and scale 1, an offset of 10, 20 and size 200 x 100 give a centre
  // of 210, 120. Own scale 0.5 then makes it 100 x 50 at 160, 95.
  Rect r{pr.x + localPosition.x * ps.x, pr.y + localPosition.y * ps.y, size.x * ps.x, size.y * ps.y};
  // A scroll view's content moves up as it scrolls.
  if (parent_->scrollView && parent_->scrollView->content == this) r.y -= parent_->scrollView->scrollY * ps.y;
  // Own scale grows or shrinks the widget around its centre.
  Vec2 c = r.center();
  r.w *= localScale.x;
  r.h *= localScale.y;
  r.x = c.x - r.w / 2;
  r.y = c.y - r.h / 2;
  return r;
}

Vec2 GameObject::worldScale() const {
  Vec2 s = localScale;
  for (const GameObject* p = parent_; p; p = p->parent_) s = {s.x * p->localScale.x, s.y * p->localScale.y};
  return s;
}

float GameObject::worldRotation() const {
  float r = localRotation;
  for (const GameObject* p = parent_; p; p = p->parent_) r += p->localRotation;
  return r;
}

// The local offset is scaled, then rotated, then added. A parent at 5, 0 with scale 2 and 90
// degrees puts local 1, 0 at 5, 2.
Vec2 GameObject::worldPosition() const {
  if (!parent_) return localPosition;
  Vec2 pp = parent_->worldPosition();
  Vec2 ps = parent_->worldScale();
  float rad = parent_->worldRotation() * 3.14159265358979f / 180.0f;
  float lx = localPosition.x * ps.x, ly = localPosition.y * ps.y;
  float c = std::cos(rad), s = std::sin(rad);
  return {pp.x + lx * c - ly * s, pp.y + lx * s + ly * c};
}

// Undoes worldPosition() in reverse order: subtract, rotate back, divide by scale.
void GameObject::setWorldPosition(Vec2 p) {
  if (!parent_) { localPosition = p; return; }
  Vec2 pp = parent_->worldPosition();
  Vec2 ps = parent_->worldScale();
  float rad = -parent_->worldRotation() * 3.14159265358979f / 180.0f;
  float dx = p.x - pp.x, dy = p.y - pp.y;
  float c = std::cos(rad), s = std::sin(rad);
  float lx = dx * c - dy * s, ly = dx * s + dy * c;
  // On an axis with zero parent scale every local value lands on the same spot, so 0 is stored
  // instead of dividing by zero.
  localPosition = {ps.x != 0 ? lx / ps.x : 0, ps.y != 0 ? ly / ps.y : 0};
}

}  // namespace engine
