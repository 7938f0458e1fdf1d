/*
 * Implements the scene tree's nodes: their active state, order among siblings, moves between
 * parents and lookup by path. A parent owns its children through unique_ptr, while parent_ is a
 * plain back pointer, so a move has to change both sides. Changes of visibility go first to the
 * layout hook and then to the scene, which runs the component hooks.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Scene.h"

namespace vx {

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

// The layout pass skips hidden subtrees, so one that is shown on a live scene is laid out before its
// OnEnable runs (and before anything can tap it). Before the scene's first layout there is nothing to
// start from: the first pass lays it out.
GameObject::ShownHook GameObject::shownHook_ = nullptr;

void GameObject::SetShownHook(ShownHook hook) {
    shownHook_ = hook;
}

// Acts only on a change from hidden to shown, outside a build. The root has no parent and is
// skipped, and a canvas without a positive size counts as not laid out yet.
void GameObject::LayOutIfShown(bool wasActiveInHierarchy) {
    if (!shownHook_ || wasActiveInHierarchy || !parent_ || !scene_->live() || scene_->building()) return;
    const Rect& canvas = scene_->root()->rect().localRect;
    if (!(canvas.w > 0 && canvas.h > 0) || !activeInHierarchy()) return;
    shownHook_(*this);
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    // Taken before the flag changes: under a hidden parent the state is false before and after,
    // and the scene then runs no hooks.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    LayOutIfShown(was);
    scene_->OnActiveChanged(*this, was);
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

size_t GameObject::siblingIndex() const {
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return i;
    return 0;
}

void GameObject::SetAsLastSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i) {
        if (sib[i].get() == this) {
            // Held in a local while the slot is erased; the vector owns the object, so erasing it
            // directly would delete this.
            auto owned = std::move(sib[i]);
            sib.erase(sib.begin() + static_cast<std::ptrdiff_t>(i));
            sib.push_back(std::move(owned));
            return;
        }
    }
}

// Null means the root. Naming the current parent just moves the object to the end of its siblings.
bool GameObject::SetParent(GameObject* newParent) {
    if (!newParent) newParent = scene_->root();
    if (newParent == parent_) {
        SetAsLastSibling();
        return true;
    }
    // Climbs from the new parent to the root. Moving A under its grandchild C visits C, B, then A,
    // and is refused before anything has changed.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return false;
    if (!parent_) return false;  // the root never moves
    bool was = activeInHierarchy();
    auto& sib = parent_->children_;
    std::unique_ptr<GameObject> owned;
    for (size_t i = 0; i < sib.size(); ++i) {
        if (sib[i].get() == this) {
            owned = std::move(sib[i]);
            sib.erase(sib.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (!owned) return false;
    parent_ = newParent;
    newParent->children_.push_back(std::move(owned));
    LayOutIfShown(was);
    if (was != activeInHierarchy()) scene_->OnActiveChanged(*this, was);
    return true;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->OnComponentAdded(*this, ref);
}

// Takes one name per step and skips empty parts, so "a//b" and "a/b/" both find b under a. An
// empty path gives this object itself. Among siblings of the same name the first one wins, with no
// return to try the others.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name_ == part) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    // The root adds nothing, so its child Canvas gets "/Canvas".
    if (!parent_) return "";
    return parent_->Path() + "/" + name_;
}

}  // namespace vx
