#include "engine/physics/PairCache.h"

namespace engine {

void PairCache::Find(const btBroadphaseProxy* proxy) {
    const btBroadphasePairArray& pairs = getOverlappingPairArray();
    found_.clear();
    for (int i = 0; i < pairs.size(); ++i)
        if (pairs[i].m_pProxy0 == proxy || pairs[i].m_pProxy1 == proxy) found_.push_back(i);
    foundFor_ = proxy;
    foundAfter_ = changes_;
}

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    ++changes_;
    return btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                       btDispatcher* dispatcher) {
    ++changes_;
    return btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // Freeing a pair's algorithm leaves the array as it is, so the places stay good for the
    // removal that usually follows.
    Find(proxy);
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    for (const int i : found_) cleanOverlappingPair(pairs[i], dispatcher);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    // The places noted by cleanProxyFromPairs hold while no pair came or went since.
    if (foundFor_ != proxy || foundAfter_ != changes_) Find(proxy);
    foundFor_ = nullptr;
    // Bullet's walk looks at each place in turn, and removing a pair moves the last one into its
    // place, which is then looked at again. So: the lowest place first, and when the pair moved
    // in is also the proxy's (then it was the highest), that place once more.
    std::size_t next = 0;
    while (next < found_.size()) {
        const int at = found_[next];
        const int last = pairs.size() - 1;
        removeOverlappingPair(pairs[at].m_pProxy0, pairs[at].m_pProxy1, dispatcher);
        if (at != last && found_.back() == last) {
            found_.pop_back();
        } else {
            ++next;
        }
    }
}

}  // namespace engine
