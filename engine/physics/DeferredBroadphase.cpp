#include "engine/physics/DeferredBroadphase.h"

#include "engine/physics/Lanes.h"
#include "engine/physics/Prefetch.h"

#include <cstdint>
#include <new>
#include <utility>

namespace engine {

namespace {

/// The stage of a waiting proxy that was destroyed.
constexpr int kDestroyed = -1;

void Free(btDbvtProxy* proxy) {
    proxy->~btDbvtProxy();
    btAlignedFree(proxy);
}

// Bullet's stage lists are doubly linked through links[0] (previous) and links[1] (next), and
// a proxy joins at the head.
void ListPrepend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list != nullptr) list->links[0] = item;
    list = item;
}

/// A fixed scattering of 0..n-1 (the same on every run), so that neighbours registered one after
/// another do not enter the tree one after another.
void Scatter(std::vector<std::size_t>& order, std::size_t n) {
    order.resize(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = n; i > 1; --i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        std::swap(order[i - 1], order[static_cast<std::size_t>(state % i)]);
    }
}

}  // namespace

DeferredBroadphase::~DeferredBroadphase() {
    for (btDbvtProxy* proxy : pending_) Free(proxy);
}

btBroadphaseProxy* DeferredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                   int /*shapeType*/, void* userPtr, int collisionFilterGroup,
                                                   int collisionFilterMask, btDispatcher* /*dispatcher*/) {
    // Made, numbered and staged as Bullet's own insertion does; only the tree node waits.
    void* memory = btAlignedAlloc(sizeof(btDbvtProxy), 16);
    auto* proxy =
        new (memory) btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->stage = m_stageCurrent;
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = nullptr;
    pending_.push_back(proxy);
    return proxy;
}

void DeferredBroadphase::destroyProxy(btBroadphaseProxy* absProxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absProxy);
    if (proxy->leaf != nullptr) {
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
        return;
    }
    // Waiting: no tree node, no stage list and no pairs yet; the next flush frees it.
    proxy->stage = kDestroyed;
    proxy->m_clientObject = nullptr;
}

void DeferredBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin,
                                 const btVector3& aabbMax, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absProxy);
    if (proxy->leaf != nullptr) {
        // Bullet's update, but its search for the moved proxy's pairs is done here: it finds a
        // proxy that leaves its fattened bounds (or the fixed set) anew (its update counter moves).
        const bool deferred = m_deferedcollide;
        const bool fixed = proxy->stage == STAGECOUNT;
        const unsigned updates = m_updates_done;
        m_deferedcollide = true;
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        m_deferedcollide = deferred;
        if (!deferred && (fixed || m_updates_done != updates)) {
            FindPairs(m_sets[1], *proxy);
            FindPairs(m_sets[0], *proxy);
        }
        return;
    }
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
}

void DeferredBroadphase::Flush() {
    if (pending_.empty()) return;
    Scatter(order_, pending_.size());
    for (std::size_t index : order_) {
        btDbvtProxy* proxy = pending_[index];
        if (proxy->stage == kDestroyed) continue;
        const btDbvtVolume volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
        proxy->leaf = m_sets[0].insert(volume, proxy);
        ListPrepend(proxy, m_stageRoots[proxy->stage]);
    }
    // Pairs in creation order, each proxy meeting the whole of both trees: every pair Bullet's
    // one-by-one insertion would have made (a pair found from both sides is made once).
    for (btDbvtProxy* proxy : pending_) {
        if (proxy->stage == kDestroyed) continue;
        FindPairs(m_sets[0], *proxy);
        FindPairs(m_sets[1], *proxy);
    }
    for (btDbvtProxy* proxy : pending_)
        if (proxy->stage == kDestroyed) Free(proxy);
    pending_.clear();
}

void DeferredBroadphase::FindPairs(const btDbvt& tree, btDbvtProxy& proxy) {
    // Bullet's walks of a tree against a leaf or its volume: the same leaves, met in the same order
    // (each node's second child first), so the pairs and their order are Bullet's; but one flat
    // stack, and the overlap test (Bullet's, the same comparisons) on whole vectors. Every leaf it
    // meets is offered to the pair cache, whose filter decides.
    if (tree.m_root == nullptr) return;
    const btDbvtNode* leaf = proxy.leaf;
    const Lanes lo = ToLanes(leaf->volume.Mins());
    const Lanes hi = ToLanes(leaf->volume.Maxs());
    stack_.clear();
    stack_.push_back(tree.m_root);
    while (!stack_.empty()) {
        const btDbvtNode* node = stack_.back();
        stack_.pop_back();
        if (node == leaf) continue;
        const auto overlap = (ToLanes(node->volume.Mins()) <= hi) & (ToLanes(node->volume.Maxs()) >= lo);
        if ((overlap[0] & overlap[1] & overlap[2]) == 0) continue;
        if (node->isinternal()) {
            // The second child is met next and the first after its subtree: both fetched now, so
            // the waits overlap.
            Prefetch(node->childs[0], sizeof(btDbvtNode));
            Prefetch(node->childs[1], sizeof(btDbvtNode));
            stack_.push_back(node->childs[0]);
            stack_.push_back(node->childs[1]);
        } else {
            m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(node->data), &proxy);
            ++m_newpairs;
        }
    }
}

void DeferredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                 btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                                 const btVector3& aabbMax) {
    Flush();
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void DeferredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                  btBroadphaseAabbCallback& callback) {
    Flush();
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
}

void DeferredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    Flush();
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void DeferredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    // The trees' bounds with the waiting proxies', which are in no tree yet.
    bool any = !m_sets[0].empty() || !m_sets[1].empty();
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
    for (const btDbvtProxy* proxy : pending_) {
        if (proxy->stage == kDestroyed) continue;
        if (!any) {
            aabbMin = proxy->m_aabbMin;
            aabbMax = proxy->m_aabbMax;
            any = true;
            continue;
        }
        aabbMin.setMin(proxy->m_aabbMin);
        aabbMax.setMax(proxy->m_aabbMax);
    }
}

void DeferredBroadphase::resetPool(btDispatcher* dispatcher) {
    Flush();
    btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace engine
